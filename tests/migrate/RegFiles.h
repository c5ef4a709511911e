#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringEncoder>

// Store files as Wine and the registry editor write them, made by the tests.
namespace RegFiles {

// Wine's user.reg: a key before, the old section, a key after. Non-ASCII
// characters as Wine writes them: \x escapes of their UTF-16 code.
inline const QByteArray kWineBefore = "WINE REGISTRY Version 2\n"
                                      ";; All keys relative to \\\\User\\\\S-1-5-21-1-2-3-1000\n"
                                      "\n"
                                      "#arch=win32\n"
                                      "\n"
                                      "[Software\\\\Wine\\\\Fonts] 1700000000\n"
                                      "#time=1da0b0c0d0e0f00\n"
                                      "\"LogPixels\"=dword:00000060\n"
                                      "\"Name\"=\"\\x8868\\x793a \\\"q\\\"\"\n"
                                      "\n";
inline const QByteArray kWineSection =
    "[Software\\\\VB and VBA Program Settings\\\\vx3\\\\Tessa] 1700000001\n"
    "#time=1da0b0c0d0e0f01\n"
    "\"FormTop\"=\"1200\"\n"
    "\"FormLeft\"=\"3000\"\n"
    "\"Connect\"=\"3\"\n"
    "\"Sum\"=\"10800000\"\n"
    "\"Count\"=\"12\"\n"
    "\"Cs_Mode\"=\"2\"\n"
    "\"Cs_TEL\"=\"1234\"\n"
    "\"Cs_PRB\"=\"560\"\n"
    "\"ODate\"=\"2026/11/30\"\n"
    "\"ConTuinfo\"=\"True\"\n"
    "\"T_Pop\"=\"True\"\n"
    "\"CLOSEtsf\"=\"False\"\n"
    "\"ArTime\"=\"45\"\n"
    "\"ArOpt\"=\"2\"\n"
    "\"BAdd\"=\"http://example.jp/\"\n"
    "\"LogFN\"=\"C:\\\\\\x30bd\\x30d5\\x30c8\\\\\\x8868.log\"\n"
    "\n";
inline const QByteArray kWineAfter = "[Software\\\\VB and VBA Program Settings\\\\vx3\\\\Other] "
                                     "1700000002\n"
                                     "#time=1da0b0c0d0e0f02\n"
                                     "\"Sum\"=\"1\"\n"
                                     "\n"
                                     "[Software\\\\Zeta] 1700000003\n"
                                     "@=\"end\"\n";

inline QByteArray cp932(const QString& text)
{
    QStringEncoder e("CP932");
    return e.encode(text);
}

// A REGEDIT4 export: Japanese in CP932, where the second byte of "ソ" and "表"
// is the backslash's byte.
inline QByteArray regedit4Before()
{
    return cp932(QStringLiteral("REGEDIT4\r\n\r\n"
                                "[HKEY_CURRENT_USER\\Software\\表示]\r\n"
                                "\"名前\"=\"ソ\\\\表\"\r\n\r\n"));
}
inline QByteArray regedit4Section()
{
    return cp932(
        QStringLiteral("[HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\vx3\\Tessa]\r\n"
                       "\"FormTop\"=\"1200\"\r\n"
                       "\"FormLeft\"=\"3000\"\r\n"
                       "\"Sum\"=\"2999\"\r\n"
                       "\"Cs_Mode\"=\"2\"\r\n"
                       "\"LogFN\"=\"C:\\\\ソフト\\\\表.log\"\r\n"
                       "\"BAdd\"=\"http://例え.jp/\"\r\n\r\n"));
}
inline QByteArray regedit4After()
{
    return cp932(QStringLiteral("[HKEY_CURRENT_USER\\Software\\ソフト]\r\n"
                                "\"値\"=\"表\"\r\n"));
}

inline QByteArray utf16(const QString& text)
{
    QStringEncoder e(QStringConverter::Utf16LE);
    return e.encode(text);
}

// A version-5 export in UTF-16LE with its byte-order mark; one value a
// dword, one an expandable string in hex, and a total above 2^31 ms.
inline QByteArray regedit5Before()
{
    return QByteArray("\xFF\xFE", 2) +
           utf16(QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                "[HKEY_CURRENT_USER\\Software\\表示]\r\n"
                                "\"名前\"=\"ソ\"\r\n"
                                "\"Bin\"=hex:01,02,03,\\\r\n"
                                "  04,05\r\n\r\n"));
}
inline QByteArray regedit5Section()
{
    return utf16(
        QStringLiteral("[HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\vx3\\Tessa]\r\n"
                       "\"Sum\"=\"3000000000\"\r\n"
                       "\"Count\"=dword:0000000c\r\n"
                       // "C:\ソ" as an expandable string: UTF-16LE bytes and the closing NUL.
                       "\"LogFN\"=hex(2):43,00,3a,00,5c,00,bd,30,\\\r\n"
                       "  00,00\r\n"
                       "\"Cs_TEL\"=\"77\"\r\n\r\n"));
}
inline QByteArray regedit5After()
{
    return utf16(QStringLiteral("[HKEY_CURRENT_USER\\Software\\ソフト]\r\n"
                                "@=\"表\"\r\n"));
}

inline void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

inline QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace RegFiles
