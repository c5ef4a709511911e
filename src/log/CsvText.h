#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <vector>

// Comma-separated values as RFC 4180 has them: fields separated by commas,
// records ended by CR LF (a bare LF is taken too), a field quoted when it holds
// a comma, a quote, CR or LF, its quotes doubled.
namespace CsvText {

// The field as written: quoted only when it must be.
QByteArray field(QByteArrayView text);
// The fields joined by commas, with CR LF at the end.
QByteArray record(const std::vector<QByteArray>& fields);

// Reads records one after the other out of a text kept by the caller.
class Reader {
public:
    // No record keeps more than maxFields fields: a line of nothing but
    // commas would otherwise cost a field object per byte.
    explicit Reader(QByteArrayView text, std::size_t maxFields = SIZE_MAX)
        : m_text(text), m_maxFields(maxFields)
    {
    }

    // The next record's fields; false at the end of the text. A record whose
    // quotes are not closed by the end of the text, that has text after a
    // closing quote, or that has more fields than kept (the first ones are
    // given), is given with malformed() true; reading goes on after it.
    bool next(std::vector<QByteArray>& fields);
    bool malformed() const { return m_malformed; }
    bool atEnd() const { return m_pos >= m_text.size(); }

private:
    QByteArrayView m_text;
    std::size_t m_maxFields;
    qsizetype m_pos = 0;
    bool m_malformed = false;
};

} // namespace CsvText
