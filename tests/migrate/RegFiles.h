#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringEncoder>

// Store files as Wine and the registry editor write them, kept byte for byte
// in tests/migrate/data: Wine's user.reg (a key before the old section, one
// after; non-ASCII characters as \x escapes of their UTF-16 code), a REGEDIT4
// export in CP932 where the second byte of "ソ" and "表" is the backslash's
// byte, and a version-5 export in UTF-16LE with its byte-order mark (a dword,
// an expandable string in hex, a total above 2^31 ms). Each "-without-tessa"
// file is the same file once the old section has gone.
namespace RegFiles {

inline QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A file of the data folder, e.g. "wine/user.reg"; a missing one is empty.
inline QByteArray data(const QString& name)
{
    return read(QStringLiteral(TESSA_TEST_DATA "/") + name);
}

inline void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

inline QByteArray utf16(const QString& text)
{
    QStringEncoder e(QStringConverter::Utf16LE);
    return e.encode(text);
}

} // namespace RegFiles
