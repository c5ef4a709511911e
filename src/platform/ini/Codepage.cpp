/*
 * Converts between QString and the bytes of one character set through iconv, with UTF-8 handled by
 * Qt directly. fromEnvironment picks the set: TESSA_CODEPAGE when given, else the locale's set.
 * forFolder changes that to CP932 when the program's text files are CP932 and none of them is
 * UTF-8. The constructor falls back to UTF-8 for an unknown name, so every Codepage can convert,
 * and bytes that cannot be converted become '?'.
 */
#include "platform/ini/Codepage.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <iconv.h>
#include <langinfo.h>
#include <system_error>

namespace {

// RAII holder of an iconv descriptor.
class Iconv {
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (valid())
            iconv_close(m_cd);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    // iconv_open signals failure with the value (iconv_t)-1.
    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return m_cd; }

private:
    iconv_t m_cd;
};

bool isUtf8Name(const QByteArray& n)
{
    // ASCII names count too, since ASCII text is already UTF-8 and needs no iconv.
    const QByteArray u = n.toUpper();
    return u == "UTF-8" || u == "UTF8" || u == "ANSI_X3.4-1968" || u == "ASCII" || u == "US-ASCII";
}

// Whether bytes are text in charset as a whole, without a broken sequence.
bool isValidIn(const QByteArray& bytes, const char* charset)
{
    Iconv cd("UTF-8", charset);
    if (!cd.valid())
        return false;
    char* src = const_cast<char*>(bytes.constData());
    size_t srcLeft = static_cast<size_t>(bytes.size());
    char buf[4096];
    while (srcLeft > 0) {
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        // E2BIG only means buf is full, so it is emptied and the loop goes on; a broken or
        // incomplete sequence fails the whole text.
        if (iconv(cd.get(), &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) &&
            errno != E2BIG)
            return false;
    }
    return true;
}

bool isAscii(const QByteArray& bytes)
{
    return std::all_of(bytes.cbegin(), bytes.cend(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Enough of a file to tell its character set; a character cut at the end of
// the piece is no fault of the file.
constexpr qint64 kSampleBytes = 256 * 1024;

QByteArray sample(const QString& path)
{
    // Only a regular file: opening a FIFO that no one writes would wait for ever.
    std::error_code error;
    // The error_code form does not throw; a missing or unreadable file gives an empty sample.
    if (!std::filesystem::is_regular_file(QFile::encodeName(path).toStdString(), error))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.read(kSampleBytes);
    if (!file.atEnd()) {
        // Back to the start of the last line, which is whole in either set.
        const qsizetype lineEnd = bytes.lastIndexOf('\n');
        if (lineEnd >= 0)
            bytes.truncate(lineEnd + 1);
    }
    return bytes;
}

} // namespace

Codepage::Choice Codepage::forFolder(const QString& folder, const QByteArray& localeName)
{
    Choice choice{localeName, {}};
    // The folder is examined only when the default would be UTF-8 or ASCII; any other locale set
    // is kept as it is.
    if (folder.isEmpty() || !isUtf8Name(localeName))
        return choice;
    const QDir dir(folder);
    // The two INI files come first, then every *.log in name order; a missing file reads as empty,
    // counts as ASCII and is skipped.
    QStringList names = {QStringLiteral("tsDef.ini"), QStringLiteral("MnLog.ini")};
    names += dir.entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name);
    QStringList cp932, utf8;
    for (const QString& name : names) {
        const QByteArray bytes = sample(dir.filePath(name));
        if (isAscii(bytes))
            continue; // either set reads it alike
        // UTF-8 is tried first, so a file valid in both sets counts as UTF-8; a file valid in
        // neither goes into neither list.
        if (isValidIn(bytes, "UTF-8"))
            utf8 << name;
        else if (isValidIn(bytes, "CP932"))
            cp932 << name;
    }
    // With no CP932 file the locale's set stays; with CP932 and UTF-8 files together UTF-8 stays
    // with a note; with CP932 files only (say tsDef.ini in CP932 and every log ASCII), CP932 is
    // chosen.
    if (cp932.isEmpty())
        return choice;
    const QString comma = QStringLiteral(", ");
    if (!utf8.isEmpty()) {
        choice.note = QStringLiteral("the text files in %1 mix CP932 (%2) and UTF-8 (%3): they are "
                                     "read and written as UTF-8; TESSA_CODEPAGE=CP932 reads the "
                                     "others")
                          .arg(folder, cp932.join(comma), utf8.join(comma));
        return choice;
    }
    choice.name = "CP932";
    choice.note = QStringLiteral("the text files in %1 are CP932 (%2), not UTF-8: they are read "
                                 "and written as CP932; TESSA_CODEPAGE names another character set")
                      .arg(folder, cp932.join(comma));
    return choice;
}

Codepage::Codepage(const QByteArray& name) : m_name(name), m_utf8(isUtf8Name(name))
{
    // The converter is opened only to test the name and is closed again at once.
    if (!m_utf8 && !Iconv("UTF-8", name.constData()).valid()) {
        qWarning("tessa: unknown character set %s; using UTF-8", name.constData());
        m_name = "UTF-8";
        m_utf8 = true;
    }
}

Codepage Codepage::fromEnvironment(const QString& folder)
{
    const QByteArray env = qgetenv("TESSA_CODEPAGE");
    if (!env.isEmpty())
        return Codepage(env);
    // A plain ASCII locale (C, POSIX) cannot hold Japanese text: store UTF-8 then.
    std::setlocale(LC_CTYPE, "");
    // Setting LC_CTYPE from the environment makes nl_langinfo(CODESET) report the user's set
    // rather than that of the C locale.
    const Choice choice = forFolder(folder, QByteArray(nl_langinfo(CODESET)));
    if (!choice.note.isEmpty())
        std::fprintf(stderr, "tessa: %s\n", qUtf8Printable(choice.note));
    return Codepage(choice.name);
}

QByteArray Codepage::convert(const QByteArray& in, const char* from, const char* to) const
{
    Iconv cd(to, from);
    // With no converter the input comes back unchanged.
    if (!cd.valid())
        return in;
    QByteArray out;
    // Room for twice the input plus a little, since converted text can grow; append grows the
    // buffer further when needed.
    out.reserve(in.size() * 2 + 16);
    char* src = const_cast<char*>(in.constData());
    size_t srcLeft = static_cast<size_t>(in.size());
    char buf[1024];
    const bool fromUtf8 = qstrcmp(from, "UTF-8") == 0;
    while (srcLeft > 0) {
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        const size_t r = iconv(cd.get(), &src, &srcLeft, &dst, &dstLeft);
        out.append(buf, static_cast<qsizetype>(dst - buf));
        // iconv has already converted what it could before the error, and that part was appended
        // above.
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG)
                continue;
            // An unconvertible or broken sequence: substitute and skip one unit.
            out.append('?');
            ++src;
            --srcLeft;
            // From UTF-8, the continuation bytes (10xxxxxx) after the skipped lead byte are
            // skipped too, so one character gives one '?': C3 A9 with no match in the target
            // becomes a single '?'.
            if (fromUtf8) {
                while (srcLeft > 0 && (static_cast<unsigned char>(*src) & 0xC0) == 0x80) {
                    ++src;
                    --srcLeft;
                }
            }
        }
    }
    return out;
}

QString Codepage::decode(const QByteArray& bytes) const
{
    // UTF-8 skips iconv and uses Qt's converter.
    if (m_utf8)
        return QString::fromUtf8(bytes);
    return QString::fromUtf8(convert(bytes, m_name.constData(), "UTF-8"));
}

QByteArray Codepage::encode(const QString& text) const
{
    if (m_utf8)
        return text.toUtf8();
    return convert(text.toUtf8(), "UTF-8", m_name.constData());
}

QByteArray Codepage::encodeLimited(const QString& text, qsizetype maxBytes) const
{
    QByteArray all = encode(text);
    if (all.size() <= maxBytes)
        return all;
    QByteArray out;
    // Encoding one character at a time never splits a multibyte character: with maxBytes 5 and
    // three characters of 3 UTF-8 bytes each, the first fits in 3 bytes, the second would reach 6
    // and ends the loop, so 3 bytes are returned.
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is encoded as one piece, since neither half alone is a whole character.
        const qsizetype len = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray piece = encode(text.mid(i, len));
        // The loop ends at the first piece that does not fit, so the result is always a prefix of
        // the text.
        if (out.size() + piece.size() > maxBytes)
            break;
        out += piece;
        i += len;
    }
    return out;
}
