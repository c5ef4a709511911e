#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <optional>

// The lines of a registry text file, read one at a time, each decoded strictly
// and each knowing the bytes it came from, and the reasons a file is refused.
// Only the line at hand is decoded, so that a large file costs no more than its
// bytes.
namespace RegistryText {

struct Line {
    qsizetype begin = 0; // first byte of the line
    qsizetype end = 0;   // first byte after its line end
    QString text;        // decoded, without the line end
};

// Why a file is refused; the line number is counted from 1.
struct Failure {
    enum Kind { Form, Escape, Unclosed, Encoding, CutShort };
    Kind kind;
    int line;
    QString text() const;
};

enum class Encoding { Utf8, Cp932, Utf16LE };

// The lines of bytes [from, to). An 8-bit file is split at each line feed
// (which no CP932 or UTF-8 character contains); a UTF-16LE range, which starts
// after the byte-order mark, at each line feed character. The bytes must
// outlive the reader.
class LineReader {
public:
    LineReader(const QByteArray& bytes, Encoding encoding, qsizetype from, qsizetype to);

    // The next line; false at the end, or when the line cannot be decoded
    // (failure() then says so).
    bool next(Line& line);
    std::optional<Failure> failure() const { return m_failure; }
    // The number of the last line read, the first of the range being 1.
    int number() const { return m_number; }

private:
    const QByteArray& m_bytes;
    bool m_utf16;
    QStringDecoder m_decoder;
    qsizetype m_at;
    qsizetype m_to;
    int m_number = 0;
    std::optional<Failure> m_failure;
};

} // namespace RegistryText
