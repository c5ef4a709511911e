#include "log/ConnLog.h"

#include "LogData.h"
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
    // One line of a log as a person's earlier files hold it, in each character set.
    const QByteArray utf8 = LogData::file("MyLog-utf8.log");
    const QByteArray cp932 = LogData::file("MyLog-cp932.log");
    ASSERT_FALSE(utf8.isEmpty());
    ASSERT_FALSE(cp932.isEmpty());
    EXPECT_EQ(ConnLog::record(text, Codepage("UTF-8")), utf8);
    EXPECT_EQ(ConnLog::record(text, Codepage("CP932")), cp932);
}
