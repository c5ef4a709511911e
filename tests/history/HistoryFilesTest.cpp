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

TEST(MonthlyHistoryFile, ReadsTheVolumeClosingsCharge)
{
    const auto r = MonthlyHistoryFile::parse("[202611]\r\n受信バイト数=3000000000\r\n"
                                             "送信バイト数=500000000\r\n通信量料金=1200\r\n"
                                             "[202612]\r\n通信量料金=x\r\n",
                                             Codepage("UTF-8"));
    ASSERT_EQ(r.months.size(), 2u);
    EXPECT_EQ(r.months[0].volumeYen, 1200);
    EXPECT_EQ(r.months[0].receivedBytes, 3'000'000'000ULL);
    EXPECT_EQ(r.months[1].volumeYen, std::nullopt);
    EXPECT_EQ(r.oddValues, 1);
}

// The month in progress is the month the saved running totals belong to,
// never one whose time is closed already: totals saved before a closing that
// has been made since (a running Tessa saves at its end) are that month's,
// already in the file.
TEST(HistoryData, TheMonthInProgressIsNeverAClosedOne)
{
    const QByteArray closed = "[202610]\r\n接続時間=0001:00:00\r\n回数=2\r\n"
                              "[202611]\r\n接続時間=0002:00:00\r\n回数=3\r\nプロバイダ料金=750\r\n";
    const QByteArray volumeOnly = "[202610]\r\n接続時間=0001:00:00\r\n回数=2\r\n"
                                  "[202611]\r\n受信バイト数=5\r\n";
    const struct {
        const char* name;
        QByteArray mnLog;
        int saved;    // the month of the saved totals
        int expected; // the month in progress
        bool keepsTheTotals;
        bool namesOnce; // false: a volume month closed under the same name
    } cases[] = {
        {"after the last closed", closed, 202612, 202612, true, true},
        {"a past month not yet closed", closed.left(closed.indexOf("[202611]")), 202611, 202611,
         true, true},
        {"closed since they were saved", closed, 202611, 202612, false, true},
        {"a December closed", "[202612]\r\n回数=1\r\n", 202612, 202701, false, true},
        // With another closing day the volume month of that name is closed while
        // the time month of the same name runs on.
        {"a volume section closes no time", volumeOnly, 202611, 202611, true, false},
        {"no closed month", "", 202611, 202611, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HistorySettings s;
        s.current.month = c.saved;
        s.current.inProgress = true;
        s.current.count = 9;
        HistoryData d;
        d.addMonths(c.mnLog, s, QStringLiteral("MnLog.ini"));
        ASSERT_FALSE(d.months.empty());
        const MonthRecord& now = d.months.back();
        EXPECT_TRUE(now.inProgress);
        EXPECT_EQ(now.month, c.expected);
        EXPECT_EQ(now.count, c.keepsTheTotals ? std::optional<std::int64_t>(9) : std::nullopt);
        for (std::size_t i = 1; i < d.months.size() && c.namesOnce; ++i)
            EXPECT_LT(d.months[i - 1].month, d.months[i].month) << "listed twice";
    }
}

// Every month with a provider charge has it with the base fee as well: the
// running total plus the plan's monthly base fee.
TEST(HistoryData, TheProviderChargeWithTheBaseFee)
{
    HistorySettings s;
    s.providerBaseYen = 1800;
    s.current.month = 202612;
    s.current.inProgress = true;
    s.current.providerYen = 750;
    HistoryData d;
    d.addMonths("[202610]\r\nプロバイダ料金=0\r\n[202611]\r\n電話料金=40\r\n", s,
                QStringLiteral("MnLog.ini"));
    ASSERT_EQ(d.months.size(), 3u);
    const std::optional<std::int64_t> expected[] = {1800, std::nullopt, 2550};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(d.months[i].providerWithBaseYen, expected[i]) << i;
    EXPECT_EQ(d.months[2].providerYen, 750);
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
