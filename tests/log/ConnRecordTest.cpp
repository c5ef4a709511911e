/*
 * Checks the connection record: the CSV line for one connection, where the record file lies beside
 * the log, and the writer appending lines to that file. The writer's message boxes are captured in
 * a list instead of being shown, so a test can check that none came up or read the one that did.
 */
#include "log/ConnRecord.h"

#include "log/ConnRecordWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

const QByteArray kHeader =
    "start,end,seconds,entry,received_bytes,sent_bytes,telephone_yen,provider_yen\r\n";

// A fixed row: 21:15:03 plus 2802 seconds ends at 22:01:45. Its 9007199254740993 received bytes
// lie above 2^53 and must appear digit for digit in the line.
ConnRecord::Row row(const QString& entry)
{
    ConnRecord::Row r;
    r.start = DateTime::fromCivil(2000, 3, 1, 21, 15, 3);
    r.seconds = 2802;
    r.end = r.start.addSeconds(r.seconds);
    r.entry = entry;
    r.receivedBytes = 9007199254740993ULL;
    r.sentBytes = 0;
    r.telephoneYen = 160;
    r.providerYen = 470;
    return r;
}

} // namespace

TEST(ConnRecordTest, OneLinePerConnectionWithTheEntryQuotedWhenItMustBe)
{
    const QByteArray figures = ",9007199254740993,0,160,470\r\n";
    const QByteArray times = "2000-03-01 21:15:03,2000-03-01 22:01:45,2802,";
    const struct {
        QString entry;
        QByteArray written;
    } cases[] = {
        {QStringLiteral("プロバイダA"), QStringLiteral("プロバイダA").toUtf8()},
        {QStringLiteral("with blank "), "with blank "},
        {QStringLiteral("a,b"), "\"a,b\""},
        {QStringLiteral("say \"hi\""), "\"say \"\"hi\"\"\""},
        {QStringLiteral("two\r\nlines"), "\"two\r\nlines\""},
        {QStringLiteral("line\nfeed"), "\"line\nfeed\""},
        {QStringLiteral("\""), "\"\"\"\""},
        {QString(), ""},
    };
    // Only a comma, a double quote, CR or LF makes the entry quoted, and inner quotes are doubled.
    // Blanks and non-ASCII text are written bare as UTF-8, and an empty entry gives an empty
    // field.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written.toStdString());
        EXPECT_EQ(ConnRecord::line(row(c.entry)), times + c.written + figures);
    }
}

TEST(ConnRecordTest, UnknownBytesAreEmptyFields)
{
    ConnRecord::Row r = row(QStringLiteral("x"));
    r.receivedBytes.reset();
    r.sentBytes.reset();
    // Unknown byte counts leave their two fields empty between the commas.
    EXPECT_EQ(ConnRecord::line(r), "2000-03-01 21:15:03,2000-03-01 22:01:45,2802,x,,,160,470\r\n");
}

TEST(ConnRecordTest, LiesBesideTheLogWithItsExtensionReplaced)
{
    // The last extension of the file name is replaced, or .csv is appended when there is none.
    // Dots in folder names do not count, and "/a/.log" becomes "/a/.csv".
    EXPECT_EQ(ConnRecord::path("/opt/tessa/MyLog.log"), "/opt/tessa/MyLog.csv");
    EXPECT_EQ(ConnRecord::path("/home/u/logs/CONN.TXT"), "/home/u/logs/CONN.csv");
    EXPECT_EQ(ConnRecord::path("/home/u/v1.2/conn"), "/home/u/v1.2/conn.csv");
    EXPECT_EQ(ConnRecord::path("/a/conn.log.TXT"), "/a/conn.log.csv");
    EXPECT_EQ(ConnRecord::path("/a.b/log"), "/a.b/log.csv");
    EXPECT_EQ(ConnRecord::path("/a/.log"), "/a/.csv");
}

namespace {

class RecordFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString logPath = dir.filePath("MyLog.log");
    QString recordPath = dir.filePath("MyLog.csv");
    QStringList boxes;

    // The writer's third argument is the message box; each text is kept and answered with 1.
    bool append(const ConnRecord::Row& r)
    {
        return ConnRecordWriter::append(r, logPath, [this](const QString& text, int) {
            boxes.append(text);
            return 1;
        });
    }

    QByteArray content() const
    {
        QFile f(recordPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(RecordFileTest, TheHeaderComesWithTheFirstLineOnlyAndUtf8WithoutAMark)
{
    EXPECT_TRUE(append(row(QStringLiteral("回線,1"))));
    EXPECT_TRUE(append(row(QStringLiteral("回線2"))));
    // The header is written only with the first line; the second append adds its line straight
    // after the first.
    EXPECT_EQ(content(), kHeader + ConnRecord::line(row(QStringLiteral("回線,1"))) +
                             ConnRecord::line(row(QStringLiteral("回線2"))));
    EXPECT_FALSE(content().startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(RecordFileTest, AFifoInItsPlaceIsRefusedWithoutWaiting)
{
    // With a FIFO at the record path, the writer must refuse it with one box carrying code 22 from
    // the open step, rather than block waiting for a reader.
    ASSERT_EQ(::mkfifo(QFile::encodeName(recordPath).constData(), 0600), 0);
    EXPECT_FALSE(append(row(QStringLiteral("x"))));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0],
              QStringLiteral("Err:22\r\nWriteConnRecord.open  not a regular file: ") + recordPath);
}
