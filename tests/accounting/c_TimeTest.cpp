/*
 * Tests the connection time counter: the elapsed time of a running connection shown as hhhh:nn:ss,
 * the count of connections and the total time, and how these are read from and written to the
 * CTIME section of /app/tsDef.ini. Each test builds a fresh counter with make() over a fake clock,
 * and stored() replaces the file's CTIME section before the counter is built. A connection is
 * counted when it starts, but its time joins the total only at EndQueryTick.
 */
#include "accounting/c_Time.h"

#include "core/SettingsStore.h"
#include "fakes/FakePlatform.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class c_TimeTest : public ::testing::Test {
protected:
    FakePlatform fake;
    bool userDef = false;
    // Settings land in /app/tsDef.ini, the file that stored() fills and that tests read back
    // through GetIniString.
    SettingsStore store{fake.profile, "/app/", "taro", userDef};

    std::unique_ptr<c_Time> make() { return std::make_unique<c_Time>(store, fake.clock); }
    void stored(const QByteArray& ctime)
    {
        // Lines end in CRLF, and the section header is written here so each test passes only its
        // key lines.
        fake.profile.files["/app/tsDef.ini"] = "[CTIME]\r\n" + ctime;
    }
};

} // namespace

// The lag is in milliseconds and moves the start back, rounded half up to whole seconds: 1499
// becomes 1 s, 1500 becomes 2 s and 2600 becomes 3 s. QueryTickQuery also fills word with a fixed
// label.
TEST_F(c_TimeTest, LagRoundsHalvesUpAndSetsTheStartBack)
{
    const std::pair<double, const char*> cases[] = {{0, "0000:00:00"},
                                                    {1499, "0000:00:01"},
                                                    {1500, "0000:00:02"},
                                                    {2600, "0000:00:03"},
                                                    {3000, "0000:00:03"}};
    for (auto [lag, text] : cases) {
        auto t = make();
        t->StartQueryTick(lag);
        QString word;
        EXPECT_EQ(t->QueryTickQuery(word), QString::fromLatin1(text)) << lag;
        EXPECT_EQ(word, QString::fromUtf8("経過"));
    }
}

// 3725 s is 1 h 2 min 5 s. The count rises when the connection starts, but the sum and OldConnect
// change only at EndQueryTick.
TEST_F(c_TimeTest, ConnectionLifeCountsAtStartAndAddsAtEnd)
{
    auto t = make();
    EXPECT_FALSE(t->AccChk());
    t->StartQueryTick(0);
    EXPECT_TRUE(t->AccChk());
    EXPECT_EQ(t->Acc_Count(), 1);
    fake.clock.advanceSeconds(3725);
    QString word;
    EXPECT_EQ(t->QueryTickQuery(word), "0001:02:05");
    EXPECT_EQ(t->strAcc_Sum(), "0000:00:00"); // the running connection is not in the total yet
    EXPECT_EQ(t->OldConnect(), "");
    EXPECT_EQ(t->EndQueryTick(), "0001:02:05");
    EXPECT_FALSE(t->AccChk());
    EXPECT_EQ(t->OldConnect(), "0001:02:05");
    EXPECT_EQ(t->strAcc_Sum(), "0001:02:05");
    EXPECT_EQ(t->Acc_Count(), 1);
}

// Setting the clock back 600 s would make the elapsed time negative, so it is taken as zero and
// the stored 10 minutes stay.
TEST_F(c_TimeTest, ClockSetBackDuringAConnectionCountsAsNoTime)
{
    stored("Sum=1900/01/01 00:10:00\r\n");
    auto t = make();
    t->StartQueryTick(0);
    fake.clock.set(fake.clock.now().addSeconds(-600));
    QString word;
    EXPECT_EQ(t->QueryTickQuery(word), "0000:00:00");
    EXPECT_EQ(t->EndQueryTick(), "0000:00:00");
    EXPECT_EQ(t->strAcc_Sum(), "0000:10:00");
}

// Sum is a date-time counted from the 1900 epoch: 514 days and 9 hours is 12345 h. Adding 30 h
// gives 12375 h, which is written one day and 6 hours later. The destructor writes Count, then
// LimitDBL, then Sum.
TEST_F(c_TimeTest, SumIsStoredAsADateTimeFrom1900AndKeepsHoursAbove9999)
{
    stored("Count=7\r\nSum=1901/05/30 09:00:00\r\n");
    {
        auto t = make();
        EXPECT_EQ(t->Acc_Count(), 7);
        EXPECT_EQ(t->strAcc_Sum(), "2345:00:00"); // 12345 hours shown cut to four digits
        EXPECT_EQ(t->AccSumSeconds(), 12345LL * 3600);
        t->StartQueryTick(0);
        fake.clock.advanceSeconds(30 * 3600);
        t->EndQueryTick();
    }
    EXPECT_EQ(store.GetIniString("CTIME", "Sum", ""), "1901/05/31 15:00:00");
    EXPECT_EQ(store.GetIniString("CTIME", "Count", ""), "8");
    EXPECT_EQ(store.GetIniString("CTIME", "LimitDBL", ""), "15");
    EXPECT_EQ(fake.profile.writes,
              QStringList({"/app/tsDef.ini|CTIME|Count", "/app/tsDef.ini|CTIME|LimitDBL",
                           "/app/tsDef.ini|CTIME|Sum"}));
}

// Destroying the counter during a connection writes the count, which grew at start, but leaves the
// sum at zero.
TEST_F(c_TimeTest, AConnectionStillCountedAtExitIsNotAdded)
{
    {
        auto t = make();
        t->StartQueryTick(0);
        fake.clock.advanceSeconds(100);
    }
    EXPECT_EQ(store.GetIniString("CTIME", "Sum", ""), "1900/01/01 00:00:00");
    EXPECT_EQ(store.GetIniString("CTIME", "Count", ""), "1");
}

// A non-numeric Count and Sum and an empty LimitDBL fall back to 0, 0 and 15. LimitDBL accepts
// fractions, and a Sum before the epoch reads as zero seconds.
TEST_F(c_TimeTest, UnreadableStoredValuesFallBackToTheDefaults)
{
    stored("Count=many\r\nSum=yesterday\r\nLimitDBL=\r\n");
    auto t = make();
    EXPECT_EQ(t->Acc_Count(), 0);
    EXPECT_EQ(t->strAcc_Sum(), "0000:00:00");
    EXPECT_EQ(t->RestLimit(), 15);
    stored("LimitDBL=2.5\r\nSum=1899/12/30 00:00:00\r\n");
    auto u = make();
    EXPECT_EQ(u->RestLimit(), 2.5);
    EXPECT_EQ(u->AccSumSeconds(), 0); // before the epoch: no negative total
}

// None of the first three presets gives a positive total, so each leaves the count and the sum
// alone. A preset of 2 h 30 min replaces the sum and sets the count to 0.
TEST_F(c_TimeTest, SetAccSumInitPresetsOnlyAPositiveTotal)
{
    stored("Count=4\r\nSum=1900/01/01 01:00:00\r\n");
    auto t = make();
    t->SetAccSumInit("0", "0", "00");
    t->SetAccSumInit("", "", "00");
    t->SetAccSumInit("x", "0.4", "0");
    EXPECT_EQ(t->Acc_Count(), 4);
    EXPECT_EQ(t->strAcc_Sum(), "0001:00:00");
    t->SetAccSumInit("2", "30", "00");
    EXPECT_EQ(t->Acc_Count(), 0);
    EXPECT_EQ(t->strAcc_Sum(), "0002:30:00");
    t->SetAccSumZero();
    EXPECT_EQ(t->strAcc_Sum(), "0000:00:00");
}

// The reset zeroes the count and the sum, yet EndQueryTick still adds all 120 s of the connection,
// including the 60 s before the reset.
TEST_F(c_TimeTest, ResetWhileCountingKeepsTheRunningConnection)
{
    auto t = make();
    t->StartQueryTick(0);
    fake.clock.advanceSeconds(60);
    t->SetAccSumZero();
    EXPECT_EQ(t->Acc_Count(), 0);
    fake.clock.advanceSeconds(60);
    EXPECT_EQ(t->EndQueryTick(), "0000:02:00");
    EXPECT_EQ(t->strAcc_Sum(), "0000:02:00");
}

// The count of finished connections goes with the sum of their time: the
// running connection is in neither, also when a closing reset both under it.
TEST_F(c_TimeTest, TheFinishedCountGoesWithTheSum)
{
    stored("Count=4\r\n");
    auto t = make();
    EXPECT_EQ(t->FinishedCount(), 4);
    t->StartQueryTick(0);
    // Acc_Count includes the running connection, while FinishedCount leaves it out.
    EXPECT_EQ(t->Acc_Count(), 5);
    EXPECT_EQ(t->FinishedCount(), 4);
    t->SetAccSumZero(); // a closing during the connection
    EXPECT_EQ(t->FinishedCount(), 0);
    fake.clock.advanceSeconds(10);
    t->EndQueryTick();
    EXPECT_EQ(t->FinishedCount(), 0); // begun before the closing: counted in the old month
    t->StartQueryTick(0);
    fake.clock.advanceSeconds(5);
    t->EndQueryTick();
    EXPECT_EQ(t->FinishedCount(), 1);
    // The sum holds both connections' 10 + 5 s, while the finished count is 1.
    EXPECT_EQ(t->AccSumSeconds(), 15);
}
