#pragma once

#include <QByteArray>
#include <QString>

// The multibyte character set of stored text files. By default the locale's
// character set; TESSA_CODEPAGE (for example CP932) selects another.
class Codepage {
public:
    explicit Codepage(const QByteArray& name);
    static Codepage fromEnvironment();

    const QByteArray& name() const { return m_name; }
    bool isUtf8() const { return m_utf8; }

    QString decode(const QByteArray& bytes) const;
    // Characters the set cannot hold become "?".
    QByteArray encode(const QString& text) const;
    // Encodes at most maxBytes bytes without splitting a character.
    QByteArray encodeLimited(const QString& text, qsizetype maxBytes) const;

private:
    QByteArray convert(const QByteArray& in, const char* from, const char* to) const;
    QByteArray m_name;
    bool m_utf8 = true;
};
