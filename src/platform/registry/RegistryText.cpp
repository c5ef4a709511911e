/*
 * Splits a byte range of a registry text file into lines on demand and decodes each line with one
 * stateless decoder chosen when the reader is built. A reader stops for good at the first line
 * that fails to decode and keeps that failure with the line's number. Failure::text turns any
 * refusal into a user-facing message that carries its line number.
 */
#include "platform/registry/RegistryText.h"

#include <cstring>

namespace {

// Utf8, and any value outside the enum, fall through to the UTF-8 decoder. The Stateless flag
// keeps no state between lines, and it makes an incomplete sequence at a line's end an error
// rather than carrying it into the next line.
QStringDecoder decoderFor(RegistryText::Encoding encoding)
{
    switch (encoding) {
    case RegistryText::Encoding::Cp932:
        return QStringDecoder("CP932", QStringDecoder::Flag::Stateless);
    case RegistryText::Encoding::Utf16LE:
        return QStringDecoder(QStringConverter::Utf16LE, QStringDecoder::Flag::Stateless);
    case RegistryText::Encoding::Utf8:
        break;
    }
    return QStringDecoder(QStringConverter::Utf8, QStringDecoder::Flag::Stateless);
}

} // namespace

namespace RegistryText {

QString Failure::text() const
{
    // CutShort is about the file's end, so its message has no line number. Form is also the
    // fallback for any kind value outside the enum.
    switch (kind) {
    case Escape:
        return QStringLiteral("%1 行目のエスケープが正しくありません。").arg(line);
    case Unclosed:
        return QStringLiteral("%1 行目の文字列が閉じていません。").arg(line);
    case Encoding:
        return QStringLiteral("%1 行目の文字コードが正しくありません。").arg(line);
    case CutShort:
        return QStringLiteral("ファイルが途中で切れています。");
    case Form:
        break;
    }
    return QStringLiteral("%1 行目の書式が正しくありません。").arg(line);
}

LineReader::LineReader(const QByteArray& bytes, Encoding encoding, qsizetype from, qsizetype to)
    : m_bytes(bytes), m_utf16(encoding == Encoding::Utf16LE), m_decoder(decoderFor(encoding)),
      m_at(from), m_to(to)
{
}

bool LineReader::next(Line& line)
{
    if (m_failure || m_at >= m_to)
        return false;
    const char* data = m_bytes.constData();
    qsizetype stop = m_at; // the line feed, or the end of the range
    if (m_utf16) {
        // Steps two bytes at a time from m_at, so the range must start on a code-unit boundary. A
        // line feed unit is the byte pair 0A 00. For example, with m_at 2, m_to 8 and bytes 4..5
        // being 0A 00, stop ends at 4 and end at 6.
        while (stop + 1 < m_to && !(data[stop] == '\n' && data[stop + 1] == '\0'))
            stop += 2;
        // No line feed unit was found, so the line runs to the end of the range, taking in any odd
        // trailing byte.
        if (stop + 1 >= m_to)
            stop = m_to;
    } else {
        const void* nl = std::memchr(data + m_at, '\n', size_t(m_to - m_at));
        stop = nl ? static_cast<const char*>(nl) - data : m_to;
    }
    // end skips the line feed (two bytes in UTF-16, one otherwise) so the next call starts after
    // it. A last line with no line feed ends at m_to.
    const qsizetype end = stop < m_to ? stop + (m_utf16 ? 2 : 1) : m_to;
    // Counted before decoding, so an encoding failure reports the number of the line that failed.
    ++m_number;
    line.text = m_decoder.decode(QByteArrayView(data + m_at, stop - m_at));
    if (m_decoder.hasError()) {
        m_failure = Failure{Failure::Encoding, m_number};
        return false;
    }
    // The carriage return of a CRLF ending is removed after decoding, so the same check serves
    // 8-bit and UTF-16 text.
    if (line.text.endsWith(u'\r'))
        line.text.chop(1);
    line.begin = m_at;
    line.end = end;
    // Advanced only on success. After a failure m_at stays put and every later call returns false
    // at once.
    m_at = end;
    return true;
}

} // namespace RegistryText
