#include "HistoryFixture.h"
#include "history/ConnLogLines.h"
#include "history/HistoryData.h"
#include "history/MonthlyHistoryFile.h"
#include "history/RecordFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using HistoryFixture::bytes;

namespace {

DateTime at(int y, int mo, int d, int h, int mi, int s)
{
    return DateTime::fromCivil(y, mo, d, h, mi, s);
}

} // namespace

TEST(MonthlyHistoryFile, ReadsTheCp932HistoryWithOddAndMissingKeys)
{
    const auto r = MonthlyHistoryFile::parse(bytes("MnLog-cp932.ini"), Codepage("CP932"));
    ASSERT_EQ(r.months.size(), 3u);
    const MonthRecord dec{199912, false, 45296, 7, 1230, 2000, std::nullopt, std::nullopt};
    EXPECT_EQ(r.months[0], dec); // the repeated section below it is never read
    const MonthRecord jan{200001, false,        360001,       std::nullopt,
                          560,    std::nullopt, 123456789ULL, 9876543ULL};
    EXPECT_EQ(r.months[1], jan);
    const MonthRecord feb{200002,       false, std::nullopt, std::nullopt,
                          std::nullopt, 800,   std::nullopt, std::nullopt};
    EXPECT_EQ(r.months[2], feb);
    EXPECT_EQ(r.oddValues, 2);   // 回数=abc, 接続時間=12:60:00
    EXPECT_EQ(r.oddSections, 2); // [メモ], [200013]
}

TEST(MonthlyHistoryFile, NothingOfUseGivesNoMonth)
{
    for (const QByteArray& text :
         {QByteArray(), QByteArray("\xff\xfe\x00"), QByteArray("[200001]\r\n"),
          QByteArray("no section=1\r\n"), QByteArray("[2000]\r\n回数=2")}) {
        const auto r = MonthlyHistoryFile::parse(text, Codepage("UTF-8"));
        EXPECT_TRUE(r.months.empty()) << text.toStdString();
    }
}

TEST(ConnLogLines, KeepsTheGoodLinesAndCountsTheBroken)
{
    const ConnectionsRead r = ConnLogLines::parse(bytes("MyLog-broken.log"), Codepage("CP932"));
    ASSERT_EQ(r.connections.size(), 3u);
    EXPECT_EQ(r.connections[0].start, at(2000, 1, 5, 21, 15, 3));
    EXPECT_EQ(r.connections[0].end, at(2000, 1, 5, 22, 1, 45));
    EXPECT_EQ(r.connections[0].seconds, 2802);
    EXPECT_EQ(r.connections[1].start, at(2000, 1, 31, 23, 50, 0));
    EXPECT_EQ(r.connections[1].seconds, 1800);
    EXPECT_EQ(r.connections[2].start, at(2000, 2, 10, 8, 0, 0)); // the last line has no CR LF
    EXPECT_EQ(r.connections[2].seconds, 3600);
    for (const ConnectionRecord& c : r.connections) {
        EXPECT_TRUE(c.entry.isEmpty());
        EXPECT_FALSE(c.receivedBytes || c.sentBytes || c.telephoneYen || c.providerYen);
    }
    // A bad end, a stray line, 30 February, an ASCII blank for the ideographic
    // one, half a CP932 character; the blank line is no line at all.
    EXPECT_EQ(r.skippedLines, 5);
}

TEST(RecordFile, ReadsQuotesCommasAndLineBreaksInNames)
{
    const ConnectionsRead r = RecordFile::parse(bytes("MyLog.csv"));
    ASSERT_EQ(r.connections.size(), 4u);
    const ConnectionRecord& a = r.connections[0];
    EXPECT_EQ(a.start, at(2000, 2, 10, 8, 0, 0));
    EXPECT_EQ(a.end, at(2000, 2, 10, 9, 0, 0));
    EXPECT_EQ(a.seconds, 3600);
    EXPECT_EQ(a.entry, QStringLiteral("プロバイダA"));
    EXPECT_EQ(a.receivedBytes, 1000000u);
    EXPECT_EQ(a.sentBytes, 250000u);
    EXPECT_EQ(a.telephoneYen, 120);
    EXPECT_EQ(a.providerYen, 200);
    EXPECT_EQ(r.connections[1].entry, QStringLiteral("会社, 本社"));
    EXPECT_FALSE(r.connections[1].receivedBytes.has_value()); // empty: not known
    EXPECT_FALSE(r.connections[1].sentBytes.has_value());
    EXPECT_EQ(r.connections[1].providerYen, 0);
    EXPECT_EQ(r.connections[2].entry, QStringLiteral("\"家\" の回線"));
    EXPECT_EQ(r.connections[3].entry, QStringLiteral("二行の\r\n名前"));
    // "sixty" seconds, seven fields, a negative charge, text after a closing
    // quote, a quote never closed.
    EXPECT_EQ(r.skippedLines, 5);
}

TEST(HistoryData, LogLinesFillTheTimeBeforeTheRecordFile)
{
    const HistoryData d = HistoryData::load(HistoryFixture::settings());
    ASSERT_EQ(d.connections.size(), 6u); // the log's 2000/02/10 line is the first record again
    const DateTime starts[] = {at(2000, 1, 5, 21, 15, 3),  at(2000, 1, 31, 23, 50, 0),
                               at(2000, 2, 10, 8, 0, 0),   at(2000, 2, 11, 12, 0, 0),
                               at(2000, 2, 12, 23, 59, 0), at(2000, 2, 14, 7, 0, 0)};
    const int months[] = {200001, 200001, 200002, 200002, 200002, 200002};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(d.connections[i].start, starts[i]) << i;
        EXPECT_EQ(d.connections[i].month, months[i]) << i;
    }
    EXPECT_EQ(d.connections[2].entry, QStringLiteral("プロバイダA"));
    ASSERT_EQ(d.months.size(), 4u);
    EXPECT_TRUE(d.months.back().inProgress);
    EXPECT_EQ(d.problems.size(), 4) << d.problems.join(u'\n').toStdString();
}

TEST(HistoryData, TheMonthOfAConnectionFollowsTheClosingDay)
{
    HistorySettings s = HistoryFixture::settings();
    s.timePeriod = BillingPeriod(false, 10); // resets on the 11th
    const HistoryData d = HistoryData::load(s);
    ASSERT_EQ(d.connections.size(), 6u);
    const int months[] = {199912, 200001, 200001, 200002, 200002, 200002};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(d.connections[i].month, months[i]) << i;
}

TEST(HistoryData, FilesThatAreNoRegularFilesAreRefusedWithALine)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("MyLog.log");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("MyLog.csv"));
    const QString big = dir.filePath("MnLog.ini");
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(HistoryData::kMaxConnectionFileBytes + 1)); // sparse
    }
    HistorySettings s = HistoryFixture::settings();
    s.logPath = fifo;
    s.recordPath = dir.filePath("MyLog.csv");
    s.mnLogPath = big;
    const HistoryData d = HistoryData::load(s); // a FIFO with no writer would block an open
    ASSERT_EQ(d.problems.size(), 3) << d.problems.join(u'\n').toStdString();
    EXPECT_TRUE(d.problems[0].startsWith(big + " を読み込めません（larger than"));
    EXPECT_TRUE(d.problems[1].startsWith(s.recordPath + " を読み込めません（"));
    EXPECT_EQ(d.problems[2], fifo + " を読み込めません（not a regular file）");
    EXPECT_TRUE(d.connections.empty());
    ASSERT_EQ(d.months.size(), 1u); // the month in progress alone

    s.logPath = QStringLiteral("/dev/null");
    s.recordPath = dir.filePath("missing.csv"); // a missing file is no problem
    s.mnLogPath = dir.filePath("missing.ini");
    const HistoryData device = HistoryData::load(s);
    EXPECT_EQ(device.problems, QStringList{"/dev/null を読み込めません（not a regular file）"});
}

// A damaged record is skipped and told by the file's name; the others are read.
TEST(HistoryData, ADamagedRecordIsSkippedAndTold)
{
    QTemporaryDir dir;
    HistorySettings s = HistoryFixture::settings();
    s.mnLogPath = dir.filePath("MnLog.ini");
    s.logPath = dir.filePath("MyLog.log");
    s.recordPath = dir.filePath("MyLog.csv");
    {
        QFile f(s.recordPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray good = "2000-02-10 08:00:00,2000-02-10 09:00:00,3600,A,1,2,3,4\r\n";
        f.write(ConnRecord::header() + good + QByteArray(100000, ',') + "\r\n" + good);
    }
    const HistoryData d = HistoryData::load(s);
    EXPECT_EQ(d.connections.size(), 2u);
    EXPECT_EQ(d.problems, QStringList{s.recordPath + ": 読めない行 1 行を飛ばしました"});
}
