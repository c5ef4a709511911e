#include "log/CsvText.h"

namespace CsvText {

QByteArray field(QByteArrayView text)
{
    bool quote = false;
    for (const char c : text) {
        if (c == ',' || c == '"' || c == '\r' || c == '\n') {
            quote = true;
            break;
        }
    }
    if (!quote)
        return text.toByteArray();
    QByteArray out;
    out.reserve(text.size() + 2);
    out += '"';
    for (const char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

QByteArray record(const std::vector<QByteArray>& fields)
{
    QByteArray out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += ',';
        out += field(fields[i]);
    }
    out += "\r\n";
    return out;
}

bool Reader::next(std::vector<QByteArray>& fields)
{
    fields.clear();
    m_malformed = false;
    if (atEnd())
        return false;
    const qsizetype n = m_text.size();
    const char* t = m_text.data();
    QByteArray current;
    for (;;) {
        if (m_pos < n && t[m_pos] == '"') {
            // A quoted field: up to the quote that is not doubled.
            ++m_pos;
            bool closed = false;
            while (m_pos < n) {
                const char c = t[m_pos++];
                if (c != '"') {
                    current += c;
                } else if (m_pos < n && t[m_pos] == '"') {
                    current += '"';
                    ++m_pos;
                } else {
                    closed = true;
                    break;
                }
            }
            if (!closed)
                m_malformed = true;
            // Anything but a separator or the record's end after the closing quote.
            if (m_pos < n && t[m_pos] != ',' && t[m_pos] != '\r' && t[m_pos] != '\n') {
                m_malformed = true;
                while (m_pos < n && t[m_pos] != ',' && t[m_pos] != '\r' && t[m_pos] != '\n')
                    current += t[m_pos++];
            }
        } else {
            const qsizetype from = m_pos;
            while (m_pos < n && t[m_pos] != ',' && t[m_pos] != '\r' && t[m_pos] != '\n')
                ++m_pos;
            // No copy: the caller keeps the text while it reads the fields.
            current = QByteArray::fromRawData(t + from, m_pos - from);
        }
        if (fields.size() < m_maxFields)
            fields.push_back(std::move(current));
        else
            m_malformed = true;
        current = QByteArray();
        if (m_pos < n && t[m_pos] == ',') {
            ++m_pos;
            continue;
        }
        // The record's end: CR LF, LF, a lone CR, or the end of the text.
        if (m_pos < n && t[m_pos] == '\r')
            ++m_pos;
        if (m_pos < n && t[m_pos] == '\n')
            ++m_pos;
        return true;
    }
}

} // namespace CsvText
