#include "log/ConnLog.h"

#include "platform/ini/Codepage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ConnLogTest, PathRules)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("logs"));
    QFile file(dir.filePath("logs/file.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QString base = dir.path() + u'/';
    const QString fallback = base + "app/MyLog.log";
    struct Case {
        QString logFN, expected;
    } const cases[] = {
        {base + "logs/conn.log", base + "logs/conn.log"},
        {base + "logs/conn", base + "logs/conn.log"},     // no extension
        {base + "logs/CONN.TXT", base + "logs/CONN.TXT"}, // upper case is accepted
        {base + "logs/conn.Log", base + "logs/conn.Log"},
        {base + "logs/conn.csv", base + "logs/conn.csv.log"},
        {base + "logs/conn.log.bak", base + "logs/conn.log.bak.log"},
        {base + "logs/mylog", base + "logs/mylog.log"}, // "log" without its dot
        {base + "logs", base + "logs.log"},             // names the folder itself
        {base + "missing/conn.txt", fallback},          // folder missing
        {base + "logs/file.txt/x.log", fallback},       // the "folder" is a file
        {"conn.log", fallback},                         // no folder at all
        {"logs/conn.log", fallback},                    // relative to nothing known
        {"", fallback},
        {"/conn", "/conn.log"}, // the root folder exists
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConnLog::checkedPath(c.logFN, fallback), c.expected) << c.logFN.toStdString();
}

TEST(ConnLogTest, DefaultPathItselfGetsTheExtensionRule)
{
    EXPECT_EQ(ConnLog::checkedPath("/no/such/dir/x.log", "/no/such/app/MyLog"),
              "/no/such/app/MyLog.log");
}

TEST(ConnLogTest, LineAsOneQuotedItemInEachCharacterSet)
{
    const QString text =
        ConnLog::lineText("2000/03/01 21:15:03", "2000/03/01 22:01:45", "0000:46:42", "0012:34:56");
    const QByteArray utf8 = "\"\xE9\x96\x8B\xE5\xA7\x8B[ 2000/03/01 21:15:03 ]-"
                            "\xE7\xB5\x82\xE4\xBA\x86[ 2000/03/01 22:01:45 ] : "
                            "\xE4\xBB\x8A\xE5\x9B\x9E\xE6\x99\x82\xE9\x96\x93"
                            "\xE3\x80\x80" // the ideographic space
                            "0000:46:42 // \xE7\xB4\xAF\xE8\xA8\x88 : 0012:34:56\"\r\n";
    EXPECT_EQ(ConnLog::record(text, Codepage("UTF-8")), utf8);
    const QByteArray cp932 = "\"\x8A"
                             "J\x8E"
                             "n[ 2000/03/01 21:15:03 ]-"
                             "\x8F"
                             "I\x97\xB9[ 2000/03/01 22:01:45 ] : "
                             "\x8D\xA1\x89\xF1\x8E\x9E\x8A\xD4"
                             "\x81"
                             "@" // the ideographic space
                             "0000:46:42 // \x97\xDD\x8C"
                             "v : 0012:34:56\"\r\n";
    EXPECT_EQ(ConnLog::record(text, Codepage("CP932")), cp932);
}
