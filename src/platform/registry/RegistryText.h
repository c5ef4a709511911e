#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <optional>
#include <vector>

// The lines of a registry text file, each decoded strictly and each knowing the
// bytes it came from, and the reasons a file is refused.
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

// Lines of an 8-bit file, split at each line feed (which no CP932 or UTF-8
// character contains) and decoded with the decoder.
std::optional<std::vector<Line>> splitBytes(const QByteArray& bytes, QStringDecoder decoder,
                                            Failure* failure);
// Lines of a UTF-16LE file after its byte-order mark.
std::optional<std::vector<Line>> splitUtf16(const QByteArray& bytes, Failure* failure);

} // namespace RegistryText
