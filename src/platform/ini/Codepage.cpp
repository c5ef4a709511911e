#include "platform/ini/Codepage.h"

#include <QtGlobal>

#include <cerrno>
#include <clocale>
#include <iconv.h>
#include <langinfo.h>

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
    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return m_cd; }

private:
    iconv_t m_cd;
};

bool isUtf8Name(const QByteArray& n)
{
    const QByteArray u = n.toUpper();
    return u == "UTF-8" || u == "UTF8" || u == "ANSI_X3.4-1968" || u == "ASCII" || u == "US-ASCII";
}

} // namespace

Codepage::Codepage(const QByteArray& name) : m_name(name), m_utf8(isUtf8Name(name))
{
    if (!m_utf8 && !Iconv("UTF-8", name.constData()).valid()) {
        qWarning("Unknown character set %s; using UTF-8", name.constData());
        m_name = "UTF-8";
        m_utf8 = true;
    }
}

Codepage Codepage::fromEnvironment()
{
    const QByteArray env = qgetenv("TESSA_CODEPAGE");
    if (!env.isEmpty())
        return Codepage(env);
    // A plain ASCII locale (C, POSIX) cannot hold Japanese text: store UTF-8 then.
    std::setlocale(LC_CTYPE, "");
    return Codepage(QByteArray(nl_langinfo(CODESET)));
}

QByteArray Codepage::convert(const QByteArray& in, const char* from, const char* to) const
{
    Iconv cd(to, from);
    if (!cd.valid())
        return in;
    QByteArray out;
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
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG)
                continue;
            // An unconvertible or broken sequence: substitute and skip one unit.
            out.append('?');
            ++src;
            --srcLeft;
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
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray piece = encode(text.mid(i, len));
        if (out.size() + piece.size() > maxBytes)
            break;
        out += piece;
        i += len;
    }
    return out;
}
