/*
 * Tests c_Volume, which keeps received and sent byte counts for the last connection and for the
 * current month in the CVOL settings section, and closes the month into a history section. Each
 * test seeds the settings file through the fake profile, then calls start() to build a c_Volume so
 * that its constructor loads at the fake clock's time. It drives StartCount, QueryCount and
 * EndCount as one connection, and calls stop() to destroy the object, which saves the section. The
 * message box callback only records texts in boxes, so tests can check what would have been shown.
 */
#include "accounting/c_Volume.h"
#include "core/AppOptions.h"
#include "core/SettingsStore.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeProfile.h"
#include "settings/SettingsKeys.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Midnight unless an hour is given.
DateTime at(int y, int m, int d, int h = 0)
{
    return DateTime::fromCivil(y, m, d, h);
}

// Wraps the two counters as a successful read; std::nullopt is passed instead for counters that
// cannot be read.
std::optional<LinkCounters> reading(std::uint64_t received, std::uint64_t sent)
{
    return LinkCounters{received, sent, 3};
}

class c_VolumeTest : public ::testing::Test {
protected:
    QString appDir = QStringLiteral("/opt/tessa/");
    QString settingsFile = appDir + "tsDef.ini";
    QString historyFile = appDir + "MnLog.ini";
    FakeClock clock{at(2026, 1, 5, 12)};
    FakeProfile profile;
    AppOptionsRecord options;
    SettingsStore store{profile, appDir, QStringLiteral("taro"), options.UserDEF};
    QStringList boxes;
    std::unique_ptr<c_Volume> volume;

    // Monthly history is on, so a closing writes the history file; one test turns it off before
    // start().
    void SetUp() override { options.MnthLog = true; }
    void start(DateTime now)
    {
        clock.set(now);
        // Construction loads the section at the clock's time, so the clock is set first; the box
        // callback keeps the text and answers 1.
        volume = std::make_unique<c_Volume>(store, options, clock, profile,
                                            [this](const QString& text, int) {
                                                boxes.append(text);
                                                return 1;
                                            });
    }
    // Destruction saves the section; settings are read only after this.
    void stop() { volume.reset(); }
    // Replaces the whole settings file with a single CVOL section, with CRLF line ends as the
    // saved file has.
    void stored(const QByteArray& text) { profile.files[settingsFile] = "[CVOL]\r\n" + text; }
    QString setting(const char* key)
    {
        // "<missing>" comes back for an absent key, so a check can tell absent from empty.
        return profile.read(settingsFile, "CVOL", QString::fromLatin1(key), "<missing>");
    }
    QString history(const QString& section, const QString& key)
    {
        return profile.read(historyFile, section, key, "<missing>");
    }
    // One connection moving the given bytes.
    void connection(std::uint64_t received, std::uint64_t sent)
    {
        // Both counters start at 1000, so the moved bytes are the deltas: connection(250, 50)
        // queries 1250 and 1050, and EndCount adds 250 and 50 to the month.
        volume->StartCount(reading(1000, 1000));
        volume->QueryCount(reading(1000 + received, 1000 + sent));
        volume->EndCount();
    }
};

const QString kRecv = QStringLiteral("受信バイト数");
const QString kSent = QStringLiteral("送信バイト数");

} // namespace

TEST_F(c_VolumeTest, AnOldFileWithoutTheSectionReadsAsZero)
{
    start(at(2026, 1, 5, 12));
    EXPECT_EQ(volume->RecvPrev(), 0u);
    EXPECT_EQ(volume->SentMonth(), 0u);
    EXPECT_FALSE(volume->PrevKnown());
    EXPECT_FALSE(volume->NowKnown());
    // With no stored closing setting, the month closes at month end and no fixed day is set (-1).
    EXPECT_TRUE(volume->CloseIsLastDay());
    EXPECT_EQ(volume->CloseDay(), -1);
    EXPECT_TRUE(volume->RecordOn());
    EXPECT_FALSE(volume->NormalShowsVolume());
    EXPECT_EQ(volume->MonthSince(), at(2026, 1, 1)); // the month-end closing before today
    // The last check is today with the hour dropped.
    EXPECT_EQ(volume->lastCheckDate(), at(2026, 1, 5));
}

// The defaults are the key table's: a section saved after a load from nothing
// holds the table's default texts, and the same bytes as ever.
TEST_F(c_VolumeTest, AnEmptySectionLoadsTheTablesDefaults)
{
    stored("");
    start(at(2026, 1, 5, 12));
    stop();
    // The stored CloseDay is one more than CloseDay(), so -1 is written as 0, and the keys come
    // out in the key table's order.
    EXPECT_EQ(profile.files[settingsFile],
              "[CVOL]\r\nRecvPrev=0\r\nSentPrev=0\r\nPrevKnown=False\r\n"
              "RecvMonth=0\r\nSentMonth=0\r\nSince=2026/01/01\r\n"
              "CloseBL=True\r\nCloseDay=0\r\nODate=2026/01/05\r\n"
              "Record=True\r\nNView=False\r\n");
    for (const SettingsKeys::Key& k : SettingsKeys::Cvol::kKeys) {
        if (!k.def)
            continue; // a day, worked out by the load
        EXPECT_EQ(setting(k.name), QString::fromLatin1(k.def)) << k.name;
    }
}

TEST_F(c_VolumeTest, AbsurdStoredValuesReadAsTheDefaults)
{
    const struct {
        const char* text;
        std::uint64_t value;
    } cases[] = {
        {"12345", 12345},
        {"9007199254740993", 9007199254740993ULL}, // 2^53 + 1, kept exactly
        {"10000000000000", 10'000'000'000'000},    // 10 TB
        {"-5", 0},
        {"1e9", 0},
        {"12 34", 0},
        {"", 0},
        {"abc", 0},
        {"1000000000000000000", 0},    // 10^18: no month moves that
        {"99999999999999999999999", 0} // past 64 bits
    };
    // Each case puts the same text under RecvMonth and SentPrev, next to a negative CloseDay, a
    // Since date in the future and an unparsable ODate, all of which fall back.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        stored(QByteArray("RecvMonth=") + c.text + "\r\nSentPrev=" + c.text +
               "\r\nCloseDay=-3\r\nSince=2099/01/01\r\nODate=nonsense\r\n");
        start(at(2026, 1, 5, 12));
        EXPECT_EQ(volume->RecvMonth(), c.value);
        EXPECT_EQ(volume->SentPrev(), c.value);
        EXPECT_EQ(volume->CloseDay(), -1);                  // stored 0
        EXPECT_EQ(volume->MonthSince(), at(2026, 1, 1));    // a date after today is none
        EXPECT_EQ(volume->lastCheckDate(), at(2026, 1, 5)); // today
        stop();
    }
}

TEST_F(c_VolumeTest, SavesItsSectionInTheTablesOrderAndReadsItBack)
{
    start(at(2026, 1, 5, 12));
    // 2^53 + 1 cannot be held by a double, so the saved text shows that the count stays an exact
    // integer.
    connection(9007199254740993ULL, 42);
    volume->set_CloseIsLastDay(false);
    volume->set_CloseDay(20);
    volume->set_RecordOn(false);
    volume->set_NormalShowsVolume(true);
    stop();
    EXPECT_EQ(setting("RecvPrev"), "9007199254740993");
    EXPECT_EQ(setting("SentPrev"), "42");
    EXPECT_EQ(setting("PrevKnown"), "True");
    EXPECT_EQ(setting("RecvMonth"), "9007199254740993");
    EXPECT_EQ(setting("SentMonth"), "42");
    EXPECT_EQ(setting("Since"), "2026/01/01");
    EXPECT_EQ(setting("CloseBL"), "False");
    // A closing day of 20 is stored as 21.
    EXPECT_EQ(setting("CloseDay"), "21");
    EXPECT_EQ(setting("ODate"), "2026/01/05");
    EXPECT_EQ(setting("Record"), "False");
    EXPECT_EQ(setting("NView"), "True");
    // Starting again on the same day reads back what stop() saved.
    start(at(2026, 1, 5, 13));
    EXPECT_EQ(volume->RecvPrev(), 9007199254740993ULL);
    EXPECT_TRUE(volume->PrevKnown());
    EXPECT_EQ(volume->CloseDay(), 20);
    EXPECT_FALSE(volume->RecordOn());
    EXPECT_TRUE(volume->NormalShowsVolume());
}

TEST_F(c_VolumeTest, TheRunningConnectionIsInTheMonthButSavedOnlyOnceEnded)
{
    stored("RecvMonth=5000\r\nSentMonth=500\r\n");
    start(at(2026, 1, 5, 12));
    volume->StartCount(reading(100, 10));
    volume->QueryCount(reading(350, 60));
    EXPECT_TRUE(volume->NowKnown());
    // 350 - 100 = 250 and 60 - 10 = 50; while running the month includes them: 5000 + 250 and 500
    // + 50.
    EXPECT_EQ(volume->RecvNow(), 250u);
    EXPECT_EQ(volume->SentNow(), 50u);
    EXPECT_EQ(volume->RecvMonth(), 5250u);
    EXPECT_EQ(volume->SentMonth(), 550u);
    stop(); // still connected at the end: not added, as with the connection time
    EXPECT_EQ(setting("RecvMonth"), "5000");
    EXPECT_EQ(setting("SentMonth"), "500");
}

TEST_F(c_VolumeTest, AConnectionWhoseCountersCannotBeReadIsUnknownAndAddsNothing)
{
    stored("RecvPrev=77\r\nSentPrev=7\r\nPrevKnown=True\r\nRecvMonth=5000\r\n");
    start(at(2026, 1, 5, 12));
    // Neither the start nor the query can be read, so there is no baseline and nothing is known.
    volume->StartCount(std::nullopt);
    volume->QueryCount(std::nullopt);
    EXPECT_FALSE(volume->NowKnown());
    EXPECT_EQ(volume->RecvMonth(), 5000u);
    volume->EndCount();
    // EndCount replaces the stored last connection (77 received, known) with an unknown zero.
    EXPECT_FALSE(volume->PrevKnown());
    EXPECT_EQ(volume->RecvPrev(), 0u);
    EXPECT_EQ(volume->RecvMonth(), 5000u);
}

TEST_F(c_VolumeTest, TheMonthClosesOnItsDayWithoutAQuestion)
{
    // Last check, closing setting, today → the history section written, or none.
    const struct {
        const char* what;
        DateTime lastCheck;
        bool monthEnd;
        int closingDay;
        DateTime today;
        const char* section; // nullptr: not due
        DateTime since;
    } cases[] = {
        {"month end, same month", at(2026, 1, 2), true, 0, at(2026, 1, 31), nullptr, {}},
        {"month end, next month", at(2026, 1, 31), true, 0, at(2026, 2, 1), "202601",
         at(2026, 2, 1)},
        {"month end, missed while off for months", at(2025, 11, 20), true, 0, at(2026, 2, 9),
         "202601", at(2026, 2, 1)},
        {"month end over the year", at(2025, 12, 31), true, 0, at(2026, 1, 1), "202512",
         at(2026, 1, 1)},
        {"day 20: resets on the 21st", at(2026, 3, 20), false, 20, at(2026, 3, 21), "202602",
         at(2026, 3, 21)},
        {"day 20: not yet on the 20th", at(2026, 3, 10), false, 20, at(2026, 3, 20), nullptr, {}},
        {"day 20: missed while off", at(2026, 3, 19), false, 20, at(2026, 3, 25), "202602",
         at(2026, 3, 21)},
        {"day 20: already closed today", at(2026, 3, 21), false, 20, at(2026, 3, 21), nullptr, {}},
        // February's closing, named as the charges' closings name it.
        {"day 28 in February: the reset is on 1 March", at(2026, 2, 27), false, 28, at(2026, 3, 1),
         "202601", at(2026, 3, 1)},
        {"fixed day without a day set never closes",
         at(2026, 1, 1),
         false,
         -1,
         at(2026, 5, 1),
         nullptr,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        profile.files.clear();
        // Each case starts from an empty profile; CloseDay is written as closingDay + 1, the
        // stored form.
        stored(QByteArray("RecvMonth=123456789012\r\nSentMonth=987\r\nODate=") +
               c.lastCheck.toDateText().toLatin1() +
               "\r\nCloseBL=" + (c.monthEnd ? "True" : "False") +
               "\r\nCloseDay=" + QByteArray::number(c.closingDay + 1) + "\r\n");
        // An hour past today's midnight, so the date part equals today.
        start(c.today.addSeconds(3600));
        const bool closed = volume->VolumeClose();
        EXPECT_EQ(closed, c.section != nullptr);
        // The last check moves to today whether or not a closing was due.
        EXPECT_EQ(volume->lastCheckDate(), c.today);
        if (c.section) {
            // The section is named by year and month: a day-20 closing passed in the third month
            // writes 202602, and a month-end closing missed over several months writes only the
            // latest month, 202601.
            EXPECT_EQ(history(c.section, kRecv), "123456789012");
            EXPECT_EQ(history(c.section, kSent), "987");
            EXPECT_EQ(volume->RecvMonth(), 0u);
            EXPECT_EQ(volume->MonthSince(), c.since);
        } else {
            // When nothing is due, the history file is never created.
            EXPECT_FALSE(profile.files.contains(historyFile));
            EXPECT_EQ(volume->RecvMonth(), 123456789012u);
        }
        EXPECT_TRUE(boxes.isEmpty());
        // After a closing the last check is today, so a second call finds nothing due.
        EXPECT_FALSE(volume->VolumeClose()) << "closed twice";
        stop();
    }
}

TEST_F(c_VolumeTest, ATenTerabyteMonthIsWrittenExactly)
{
    stored("ODate=2026/01/31\r\n");
    start(at(2026, 1, 31, 10));
    connection(6'000'000'000'000, 9007199254740993ULL);
    connection(4'000'000'000'001, 1);
    // The clock passes midnight while the object lives, and VolumeClose reads the current time.
    clock.set(at(2026, 2, 1, 0));
    ASSERT_TRUE(volume->VolumeClose());
    // 6e12 + 4e12 + 1 received and (2^53 + 1) + 1 sent are written without rounding.
    EXPECT_EQ(history("202601", kRecv), "10000000000001");
    EXPECT_EQ(history("202601", kSent), "9007199254740994");
}

TEST_F(c_VolumeTest, TheClosingWritesTheMonthsChargeBesideItsBytes)
{
    stored("RecvMonth=3000\r\nSentMonth=500\r\nODate=2026/01/31\r\n");
    start(at(2026, 2, 1, 9));
    std::uint64_t charged = 0;
    // The callback gets received plus sent, 3000 + 500 = 3500, and its return is written as the
    // month's charge beside the byte counts.
    ASSERT_TRUE(volume->VolumeClose([&charged](std::uint64_t bytes) {
        charged = bytes;
        return 1200;
    }));
    EXPECT_EQ(charged, 3500u);
    EXPECT_EQ(history("202601", kRecv), "3000");
    EXPECT_EQ(history("202601", QStringLiteral("通信量料金")), "1200");
}

TEST_F(c_VolumeTest, AClosingThatCannotBeSavedResetsNothingAndIsTriedAtTheNextStart)
{
    stored("RecvMonth=800\r\nSentMonth=80\r\nODate=2026/01/20\r\n");
    // The fake fails every write to the history file with this message.
    profile.problems[historyFile] = QStringLiteral("disk full");
    start(at(2026, 2, 2, 9));
    EXPECT_FALSE(volume->VolumeClose());
    EXPECT_EQ(volume->RecvMonth(), 800u);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(
        boxes[0].startsWith(QStringLiteral("月間履歴を保存できませんでした。\r\n") + historyFile));
    // The closing is still due and still fails, but no second box is shown.
    EXPECT_FALSE(volume->VolumeClose());
    EXPECT_EQ(boxes.size(), 1) << "told once a run";
    stop();
    // The last check and the month are saved unchanged, so the closing is due again at the next
    // start.
    EXPECT_EQ(setting("ODate"), "2026/01/20");
    EXPECT_EQ(setting("RecvMonth"), "800");

    profile.problems.clear();
    start(at(2026, 2, 3, 9));
    EXPECT_TRUE(volume->VolumeClose());
    EXPECT_EQ(history("202601", kRecv), "800");
    EXPECT_EQ(volume->RecvMonth(), 0u);
}

TEST_F(c_VolumeTest, WithoutTheMonthlyHistoryTheMonthStillStartsAgain)
{
    // With monthly history off, the closing resets the month and leaves the history file alone.
    options.MnthLog = false;
    stored("RecvMonth=800\r\nODate=2026/01/20\r\n");
    start(at(2026, 2, 2, 9));
    EXPECT_TRUE(volume->VolumeClose());
    EXPECT_EQ(volume->RecvMonth(), 0u);
    EXPECT_FALSE(profile.files.contains(historyFile));
}

TEST_F(c_VolumeTest, AConnectionRunningOverTheClosingGoesIntoTheNewMonth)
{
    stored("RecvMonth=800\r\nODate=2026/01/31\r\n");
    start(at(2026, 1, 31, 23));
    // The connection starts an hour before midnight and has moved 100 bytes when the month closes.
    volume->StartCount(reading(0, 0));
    volume->QueryCount(reading(100, 0));
    clock.set(at(2026, 2, 1, 0));
    ASSERT_TRUE(volume->VolumeClose());
    // Only the stored 800 goes into the closed month; the running 100 bytes are not included.
    EXPECT_EQ(history("202601", kRecv), "800");
    volume->QueryCount(reading(300, 0));
    // After the closing, the new month holds the whole connection so far, 300, including the bytes
    // from before midnight.
    EXPECT_EQ(volume->RecvMonth(), 300u);
    volume->EndCount();
    // EndCount does not add the connection a second time.
    EXPECT_EQ(volume->RecvMonth(), 300u);
    EXPECT_EQ(volume->RecvPrev(), 300u);
}
