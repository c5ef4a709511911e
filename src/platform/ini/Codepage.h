#pragma once

#include <QByteArray>
#include <QString>

// The multibyte character set of stored text files. By default the locale's
// character set; TESSA_CODEPAGE (for example CP932) selects another.
class Codepage {
public:
    explicit Codepage(const QByteArray& name);
    // TESSA_CODEPAGE, else the one the text files in folder are written in
    // (see forFolder), else the locale's. A choice the files made is told once
    // on standard error.
    static Codepage fromEnvironment(const QString& folder = {});

    // Files brought from a Japanese Windows machine are CP932. Under a UTF-8
    // locale, when the folder's existing text files (tsDef.ini, MnLog.ini, the
    // logs) that are not ASCII are all CP932 and none is UTF-8, they are read
    // and written as CP932, so that no file ends up holding two character
    // sets. note says why, for standard error; empty when the locale's stays.
    struct Choice {
        QByteArray name;
        QString note;
    };
    static Choice forFolder(const QString& folder, const QByteArray& localeName);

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
