/*
 * Tests PlanMonth, which keeps one plan's running month in that plan's numbered settings section
 * and closes it into the monthly history file. The fixture builds a SettingsStore over an
 * in-memory profile with a fake clock. It seeds section CVOL3 with stored() and reads results back
 * with setting() and history(). Each test loads a Plan first, then drives add, setRaised, save or
 * close, and checks the stored keys, the changes made to the Plan (carried, bought) and the
 * messages caught in boxes.
 */
#include "accounting/PlanMonth.h"
#include "core/SettingsStore.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeProfile.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Decimal gigabyte (10^9 bytes), so the byte counts written to the history read as whole GB
// figures.
constexpr std::uint64_t kGB = 1000 * 1000 * 1000;

// The hour defaults to 0, so since() can be compared with a plain date at midnight.
DateTime at(int y, int m, int d, int h = 0)
{
    return DateTime::fromCivil(y, m, d, h);
}

// Plan 3, "スマホ": 7 GB a month at 2980 yen, closing at the month end, the
// unused allowance carried over, 1 GB bought this month at 500 yen.
Plan phone()
{
    Plan p;
    p.id = 3;
    p.name = QStringLiteral("スマホ");
    p.allowance = 7 * kGB;
    p.fixedYen = 2980;
    p.carryOver = true;
    // Pairs of {bytes, yen}; the closing test expects this list emptied once January is closed.
    p.bought = {{1 * kGB, 500}};
    return p;
}

class PlanMonthTest : public ::testing::Test {
protected:
    QString appDir = QStringLiteral("/opt/tessa/");
    QString settingsFile = appDir + "tsDef.ini";
    QString historyFile = appDir + "MnLog.ini";
    // The clock starts on 2026/1/20 at noon; tests that close the month move it with set().
    FakeClock clock{at(2026, 1, 20, 12)};
    FakeProfile profile;
    bool userDef = false;
    SettingsStore store{profile, appDir, QStringLiteral("taro"), userDef};
    QStringList boxes;

    // The id defaults to 3, matching phone(), so the month reads and writes section CVOL3. The
    // callback stands in for a message box: it records the text and returns 1, letting tests count
    // how often a problem is reported.
    PlanMonth make(std::int32_t id = 3)
    {
        return PlanMonth(
            store, profile, clock,
            [this](const QString& text, int) {
                boxes.append(text);
                return 1;
            },
            id);
    }
    // Replaces the whole settings file with a single CVOL3 section holding text, in CRLF lines.
    void stored(const QByteArray& text) { profile.files[settingsFile] = "[CVOL3]\r\n" + text; }
    QString setting(const char* key)
    {
        // The "<missing>" default tells an absent key apart from an empty value.
        return profile.read(settingsFile, "CVOL3", QString::fromLatin1(key), "<missing>");
    }
    QString history(const char* key)
    {
        // "202601" is January 2026's section in the history file, the month every closing test
        // closes.
        return profile.read(historyFile, "202601", QString::fromUtf8(key), "<missing>");
    }
};

TEST_F(PlanMonthTest, KeepsItsMonthInTheNumberedSection)
{
    stored("RecvMonth=4000\r\nSentMonth=500\r\nSince=2026/01/01\r\nODate=2026/01/19\r\n"
           "Raised1=2026/01/01\r\n");
    Plan plan = phone();
    PlanMonth month = make();
    month.load(plan);
    EXPECT_EQ(month.received(), 4000u);
    EXPECT_EQ(month.sent(), 500u);
    // bytes() is received plus sent: 4000 + 500 = 4500.
    EXPECT_EQ(month.bytes(), 4500u);
    EXPECT_EQ(month.since(), at(2026, 1, 1));
    EXPECT_EQ(month.raised(0), "2026/01/01");
    // Index 0 reads key Raised1; index 1 reads Raised2, which is not stored and so comes back
    // empty.
    EXPECT_EQ(month.raised(1), "");
    // Adds 1000 received and 1 sent, giving the 5000 and 501 saved below.
    month.add(1000, 1);
    month.setRaised(1, QStringLiteral("2026/01/01"));
    month.save();
    EXPECT_EQ(setting("RecvMonth"), "5000");
    EXPECT_EQ(setting("SentMonth"), "501");
    EXPECT_EQ(setting("Since"), "2026/01/01");
    EXPECT_EQ(setting("ODate"), "2026/01/19");
    EXPECT_EQ(setting("Raised2"), "2026/01/01");
    // Section "CVOL" without a number belongs to the first plan; plan 3 must write only CVOL3.
    EXPECT_FALSE(profile.read(settingsFile, "CVOL", "RecvMonth", "<missing>") != "<missing>")
        << "the first plan's section is not touched";
}

TEST_F(PlanMonthTest, AMonthWithoutStoredDaysBeginsAtItsLastClosing)
{
    // Closing day 20: the month began on 1/21 of the month before, 12/21.
    Plan plan = phone();
    plan.closeIsLastDay = false;
    plan.closeDay = 20;
    // At noon on the closing day itself, the month that began on 12/21 is still running.
    clock.set(at(2026, 1, 20, 12));
    PlanMonth month = make();
    month.load(plan);
    EXPECT_EQ(month.since(), at(2025, 12, 21));
    EXPECT_EQ(month.bytes(), 0u);
}

// 5 GB used of 7 GB (+1 GB bought): the month's charge is the price and the
// data bought, 2980 + 500 = 3480 yen; the unused 7 - 5 = 2 GB is carried into
// February, and the data bought goes with January.
TEST_F(PlanMonthTest, ClosesWithItsOwnKeysCarriesOverAndForgetsTheDataBought)
{
    // 4.5 GB received plus 0.5 GB sent is the 5 GB used in this case.
    stored("RecvMonth=4500000000\r\nSentMonth=500000000\r\nODate=2026/01/31\r\n");
    clock.set(at(2026, 1, 31, 9));
    Plan plan = phone();
    PlanMonth month = make();
    month.load(plan);
    // At 1/31 09:00 the month end has not passed yet, so nothing is closed.
    EXPECT_FALSE(month.close(plan, true, historyFile));
    clock.set(at(2026, 2, 1, 0));
    // The true argument asks for the monthly history; the next test passes false and expects no
    // history file.
    ASSERT_TRUE(month.close(plan, true, historyFile));
    EXPECT_EQ(history("受信バイト数3"), "4500000000");
    EXPECT_EQ(history("送信バイト数3"), "500000000");
    EXPECT_EQ(history("通信量料金3"), "3480");
    EXPECT_EQ(history("プラン名3"), "スマホ");
    // The unsuffixed key is plan 1's and must stay absent.
    EXPECT_EQ(history("受信バイト数"), "<missing>") << "the first plan's keys are its own";
    EXPECT_EQ(plan.carried, 2 * kGB);
    EXPECT_TRUE(plan.bought.empty());
    EXPECT_EQ(month.bytes(), 0u);
    EXPECT_EQ(month.since(), at(2026, 2, 1));
    // A second close at the same moment finds the month already begun on 2/1 and returns false.
    EXPECT_FALSE(month.close(plan, true, historyFile)) << "closed twice";
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(PlanMonthTest, WithoutCarryOverNothingIsCarried)
{
    stored("RecvMonth=1000\r\nODate=2026/01/31\r\n");
    clock.set(at(2026, 2, 1, 0));
    Plan plan = phone();
    plan.carryOver = false;
    // With carryOver off, closing resets this leftover to 0 instead of keeping it.
    plan.carried = 3 * kGB; // left from when it was on
    PlanMonth month = make();
    month.load(plan);
    ASSERT_TRUE(month.close(plan, false, historyFile));
    EXPECT_EQ(plan.carried, 0u);
    EXPECT_FALSE(profile.files.contains(historyFile)) << "no monthly history kept";
}

TEST_F(PlanMonthTest, APrepaidPlanNeverCloses)
{
    // The stored ODate is months old, yet a prepaid plan keeps its bytes and bought data.
    stored("RecvMonth=1000\r\nODate=2025/11/30\r\n");
    clock.set(at(2026, 2, 1, 0));
    Plan plan = phone();
    plan.shape = Plan::Shape::Prepaid;
    plan.start = at(2026, 1, 10);
    PlanMonth month = make();
    month.load(plan);
    EXPECT_FALSE(month.close(plan, true, historyFile));
    EXPECT_EQ(month.bytes(), 1000u);
    EXPECT_FALSE(profile.files.contains(historyFile));
    EXPECT_EQ(plan.bought.size(), 1u);
}

TEST_F(PlanMonthTest, AClosingThatCannotBeSavedIsToldOnceAndTriedAtTheNextStart)
{
    stored("RecvMonth=800\r\nODate=2026/01/20\r\n");
    // Every write to the history file fails with this text.
    profile.problems[historyFile] = QStringLiteral("disk full");
    clock.set(at(2026, 2, 2, 9));
    Plan plan = phone();
    {
        PlanMonth month = make();
        month.load(plan);
        EXPECT_FALSE(month.close(plan, true, historyFile));
        // Both attempts fail, but the message box is shown only once (boxes.size() is 1 below).
        EXPECT_FALSE(month.close(plan, true, historyFile));
        EXPECT_EQ(month.bytes(), 800u);
        EXPECT_EQ(plan.bought.size(), 1u) << "nothing of the plan renewed";
        // Saving keeps ODate at 1/20, so the next run still sees January as open.
        month.save();
    }
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("月間履歴を保存できませんでした。")));
    EXPECT_EQ(setting("ODate"), "2026/01/20");
    profile.problems.clear();
    // With the problem gone, a fresh PlanMonth over the same file closes the month it failed to
    // close.
    PlanMonth again = make();
    again.load(plan);
    EXPECT_TRUE(again.close(plan, true, historyFile));
    EXPECT_EQ(history("受信バイト数3"), "800");
}

TEST(VolumeClosingKeys, TheFirstPlanKeepsTheKeysWithoutANumber)
{
    // The key gets the plan id appended, except for plan 1.
    EXPECT_EQ(VolumeClosing::key(QStringLiteral("通信量料金"), 1), "通信量料金");
    EXPECT_EQ(VolumeClosing::key(QStringLiteral("通信量料金"), 8), "通信量料金8");
}

} // namespace
