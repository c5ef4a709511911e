/*
 * Tests the volume plan: its stored settings, how out-of-range stored values fall back to
 * defaults, the yen charged for data past the allowance, the share of the allowance used, the days
 * left in the volume month and the bytes left per day. Sizes are decimal, so a MB is 10^6 bytes
 * and a GB is 10^9 bytes. The charge and share cases reach the top of uint64 to show that results
 * are capped or exact, never wrapped. Changing the allowance or an alarm percentage clears the
 * matching raised marks, so the volume alarm can fire again.
 */
#include "accounting/c_CostVOL.h"
#include "AccountingEnv.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr std::uint64_t kMB = 1000 * 1000;
constexpr std::uint64_t kGB = 1000 * kMB;
constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

// The plan of a file that holds none: no allowance, a speed cut past it.
void expectDefaultPlan(const c_CostVOL& vol)
{
    // Alarm slots 0 and 1 default to 80 % and 100 %. Blocks default to 100 MB, with no block price
    // and no cap.
    EXPECT_EQ(vol.AllowMB(), 0);
    EXPECT_EQ(vol.OverMode(), c_CostVOL::SpeedCut);
    EXPECT_EQ(vol.BlockMB(), 100);
    EXPECT_EQ(vol.BlockYen(), 0);
    EXPECT_EQ(vol.CapYen(), 0);
    EXPECT_EQ(vol.AlarmPercent(0), 80);
    EXPECT_EQ(vol.AlarmPercent(1), 100);
    EXPECT_EQ(vol.DialogOptions(), 0);
}

} // namespace

// An empty store also gives no allowance bytes, AllowGB off, the night rule off and no raised
// marks.
TEST(c_CostVOL, DefaultsWhenNothingIsStored)
{
    AccountingEnv env;
    c_CostVOL vol(env.store);
    expectDefaultPlan(vol);
    EXPECT_EQ(vol.AllowanceBytes(), 0);
    EXPECT_FALSE(vol.AllowGB());
    EXPECT_FALSE(vol.QuietAtNight());
    EXPECT_EQ(vol.Raised(0), "");
    EXPECT_EQ(vol.Raised(1), "");
}

// Booleans are stored as "True". The destructor writes all twelve keys in a fixed order, defaults
// included; Raised1 keeps the value it read and Raised2 takes the value that was set.
TEST(c_CostVOL, SettingsAreReadAtStartAndWrittenInOrderAtTheEnd)
{
    AccountingEnv env;
    env.put("CVPLAN", "AllowMB", "3000");
    env.put("CVPLAN", "AllowGB", "True");
    env.put("CVPLAN", "Over", "1");
    env.put("CVPLAN", "BlockYen", "1000");
    env.put("CVPLAN", "DOpt", "2");
    env.put("CVPLAN", "Raised1", "2026/01/01");
    {
        c_CostVOL vol(env.store);
        EXPECT_EQ(vol.AllowanceBytes(), 3 * static_cast<std::int64_t>(kGB));
        EXPECT_TRUE(vol.AllowGB());
        EXPECT_EQ(vol.OverMode(), c_CostVOL::PerBlock);
        EXPECT_EQ(vol.BlockYen(), 1000);
        EXPECT_EQ(vol.DialogOptions(), 2);
        // Slot 0 is stored under the key Raised1 and slot 1 under Raised2.
        EXPECT_EQ(vol.Raised(0), "2026/01/01");
        vol.set_QuietAtNight(true);
        vol.set_Raised(1, "2026/01/01");
    }
    EXPECT_EQ(
        env.profile.log,
        QStringList({"CVPLAN/AllowMB=3000", "CVPLAN/AllowGB=True", "CVPLAN/Over=1",
                     "CVPLAN/BlockMB=100", "CVPLAN/BlockYen=1000", "CVPLAN/CapYen=0",
                     "CVPLAN/Alarm1=80", "CVPLAN/Alarm2=100", "CVPLAN/DOpt=2", "CVPLAN/Night=True",
                     "CVPLAN/Raised1=2026/01/01", "CVPLAN/Raised2=2026/01/01"}));
}

struct BadValue {
    const char* key;
    const char* stored;
};

class CostVolBadValues : public ::testing::TestWithParam<BadValue> {};

// Each case stores one bad value, and every field of the plan must still read as its default.
TEST_P(CostVolBadValues, ReadAsTheDefault)
{
    AccountingEnv env;
    env.put("CVPLAN", GetParam().key, GetParam().stored);
    expectDefaultPlan(c_CostVOL(env.store));
}

// Rejected values: negative numbers, an AllowMB of 100000000 or one with a unit suffix, Over
// outside 0 and 1, a block of zero or less, negative yen, an alarm percentage that is negative or
// as large as 1000, and DOpt outside 0 to 2.
INSTANTIATE_TEST_SUITE_P(c_CostVOL, CostVolBadValues,
                         ::testing::Values(BadValue{"AllowMB", "-1"},
                                           BadValue{"AllowMB", "100000000"},
                                           BadValue{"AllowMB", "3GB"}, BadValue{"Over", "2"},
                                           BadValue{"Over", "-1"}, BadValue{"BlockMB", "0"},
                                           BadValue{"BlockMB", "-100"},
                                           BadValue{"BlockYen", "-300"}, BadValue{"CapYen", "-1"},
                                           BadValue{"Alarm1", "-80"}, BadValue{"Alarm1", "1000"},
                                           BadValue{"Alarm2", "99999999999"}, BadValue{"DOpt", "3"},
                                           BadValue{"DOpt", "-1"}));

struct CostCase {
    const char* name;
    std::int32_t allowMB;
    std::int32_t over;
    std::int32_t blockMB;
    std::int32_t blockYen;
    std::int32_t capYen;
    std::uint64_t monthBytes;
    std::int32_t yen;
};

class CostVolCharge : public ::testing::TestWithParam<CostCase> {};

// Every block started past the allowance costs a full block price. With 3000 MB allowed and 100 MB
// blocks at 300 yen, one byte over costs 300 and 100 MB plus one byte over costs 600. Over 0
// (speed cut) or no allowance charges nothing, and a CapYen above 0 limits the total.
TEST_P(CostVolCharge, ChargesEveryStartedBlockPastTheAllowance)
{
    const CostCase& c = GetParam();
    AccountingEnv env;
    c_CostVOL vol(env.store);
    vol.set_AllowMB(c.allowMB);
    vol.set_OverMode(c.over);
    vol.set_BlockMB(c.blockMB);
    vol.set_BlockYen(c.blockYen);
    vol.set_CapYen(c.capYen);
    EXPECT_EQ(vol.VOL_Cost(c.monthBytes), c.yen);
}

// CapReached: 300 MB over is 3 blocks × 300 = 900, which the cap cuts to 500. CountersBeyond2To53:
// (2^53 + 1 − 10^9) / 10^9 = 9007198.25, so 9007199 blocks have started; this needs exact integer
// arithmetic. The kMax cases count about 1.8 × 10^13 blocks at 1000 yen each: the yen stop at the
// int32 maximum, and a cap of 5000 still applies.
INSTANTIATE_TEST_SUITE_P(
    c_CostVOL, CostVolCharge,
    ::testing::Values(
        CostCase{"SpeedCutChargesNothing", 3000, 0, 100, 300, 0, 5 * kGB, 0},
        CostCase{"NoAllowanceChargesNothing", 0, 1, 100, 300, 0, 5 * kGB, 0},
        CostCase{"AtTheAllowance", 3000, 1, 100, 300, 0, 3 * kGB, 0},
        CostCase{"OneBytePast", 3000, 1, 100, 300, 0, 3 * kGB + 1, 300},
        CostCase{"OneFullBlock", 3000, 1, 100, 300, 0, 3 * kGB + 100 * kMB, 300},
        CostCase{"SecondBlockStarted", 3000, 1, 100, 300, 0, 3 * kGB + 100 * kMB + 1, 600},
        CostCase{"CapReached", 3000, 1, 100, 300, 500, 3 * kGB + 300 * kMB, 500},
        CostCase{"BelowTheCap", 3000, 1, 100, 300, 5000, 3 * kGB + 300 * kMB, 900},
        // 10 TB in a month with a 1 GB allowance: 9999 started gigabytes.
        CostCase{"TenTerabytes", 1000, 1, 1000, 1, 0, 10000 * kGB, 9999},
        CostCase{"CountersBeyond2To53", 1000, 1, 1000, 1, 0, (1ULL << 53) + 1, 9007199},
        CostCase{"AtTheEndOfTheRangeTheYenStop", 1, 1, 1, 1000, 0, kMax, 2147483647},
        CostCase{"AndTheCapStillHolds", 1, 1, 1, 1000, 5000, kMax, 5000}),
    [](const auto& info) { return std::string(info.param.name); });

// The share is bytes × 100 / allowance, rounded down, so 799 999 999 of 10^9 is 79. With no
// allowance there is no value. kMax over 10^9 gives 1 844 674 407 370 without overflowing in bytes
// × 100.
TEST(c_CostVOL, ShareOfTheAllowanceRoundsDownAndNeverOverflows)
{
    AccountingEnv env;
    c_CostVOL vol(env.store);
    EXPECT_FALSE(vol.SharePercent(5 * kGB).has_value()) << "no allowance";
    vol.set_AllowMB(1000);
    EXPECT_EQ(vol.SharePercent(0), 0);
    EXPECT_EQ(vol.SharePercent(799999999), 79);
    EXPECT_EQ(vol.SharePercent(800000000), 80);
    EXPECT_EQ(vol.SharePercent(10000 * kGB), 1000000);
    EXPECT_EQ(vol.SharePercent(kMax), 1844674407370);
}

// The inputs are today, whether the volume month ends on the calendar month's last day, the
// closing day to use otherwise, and the expected count, which includes today.
struct DaysCase {
    const char* name;
    DateTime today;
    bool lastDay;
    std::int32_t closeDay;
    std::int32_t days;
};

class CostVolDaysLeft : public ::testing::TestWithParam<DaysCase> {};

TEST_P(CostVolDaysLeft, CountsTodayToTheLastDayOfTheVolumeMonth)
{
    const DaysCase& c = GetParam();
    EXPECT_EQ(c_CostVOL::DaysLeft(c.today, c.lastDay, c.closeDay), c.days);
}

// From the 13th to the 31st is 19 days. With closing day 25, the 13th to the 25th is 13 days and
// the 25th itself is 1. On the 26th the period runs to the next 25th, 31 days. With closing day
// 28, the 10th of February gives 19 days, and the 30th of the month before a 28-day February gives
// 2 + 28 = 30. A closing day of -1 counts as month end.
INSTANTIATE_TEST_SUITE_P(
    c_CostVOL, CostVolDaysLeft,
    ::testing::Values(
        DaysCase{"MonthEnd", DateTime::fromCivil(2026, 12, 13), true, 25, 19},
        DaysCase{"MonthEndLastDay", DateTime::fromCivil(2026, 12, 31, 23, 59, 59), true, 0, 1},
        DaysCase{"TimeOfDayDoesNotCount", DateTime::fromCivil(2026, 12, 13, 23, 59, 59), true, 0,
                 19},
        DaysCase{"BeforeTheClosingDay", DateTime::fromCivil(2026, 12, 13), false, 25, 13},
        DaysCase{"OnTheClosingDay", DateTime::fromCivil(2026, 12, 25), false, 25, 1},
        DaysCase{"DayAfterTheClosingDay", DateTime::fromCivil(2026, 12, 26), false, 25, 31},
        DaysCase{"TheTwentyEighthInFebruary", DateTime::fromCivil(2027, 2, 10), false, 28, 19},
        DaysCase{"AfterTheTwentyEighthInJanuary", DateTime::fromCivil(2027, 1, 30), false, 28, 30},
        DaysCase{"TheFirst", DateTime::fromCivil(2027, 3, 1), false, 1, 1},
        DaysCase{"MissingDayIsMonthEnd", DateTime::fromCivil(2026, 12, 13), false, -1, 19}),
    [](const auto& info) { return std::string(info.param.name); });

// The bytes left are divided by the days left and rounded down: 2 × 10^9 / 19 = 105 263 157.9,
// which gives 105 263 157.
TEST(c_CostVOL, LeftPerRemainingDay)
{
    AccountingEnv env;
    c_CostVOL vol(env.store);
    const DateTime today = DateTime::fromCivil(2026, 12, 13);
    EXPECT_FALSE(vol.LeftPerDay(kGB, today, true, 0).has_value()) << "no allowance";
    vol.set_AllowMB(3000);
    // 2 GB left over 19 days (13 to 31 December).
    EXPECT_EQ(vol.LeftPerDay(kGB, today, true, 0), 105263157u);
    // 2.9 GB over 13 days (13 to 25 December).
    EXPECT_EQ(vol.LeftPerDay(100 * kMB, today, false, 25), 223076923u);
    // Use at or past the allowance leaves 0 per day, not a wrapped difference; kMax gives 0 as
    // well.
    EXPECT_EQ(vol.LeftPerDay(3 * kGB, today, true, 0), 0u);
    EXPECT_EQ(vol.LeftPerDay(kMax, today, true, 0), 0u);
}

// Setting a value equal to the current one keeps both marks. A new alarm percentage clears only
// its own slot's mark. A new allowance clears both marks, because each threshold then falls at a
// new byte count.
TEST(c_CostVOL, AChangedAllowanceOrThresholdMayBeRaisedAgain)
{
    AccountingEnv env;
    c_CostVOL vol(env.store);
    vol.set_AllowMB(3000);
    const auto markBoth = [&vol] {
        vol.set_Raised(0, "2026/01/01");
        vol.set_Raised(1, "2026/01/01");
    };
    markBoth();
    vol.set_AllowMB(3000);
    vol.set_AlarmPercent(0, 80);
    EXPECT_EQ(vol.Raised(0), "2026/01/01") << "the same values change nothing";
    EXPECT_EQ(vol.Raised(1), "2026/01/01");
    vol.set_AlarmPercent(1, 90);
    EXPECT_EQ(vol.Raised(0), "2026/01/01");
    EXPECT_EQ(vol.Raised(1), "");
    markBoth();
    vol.set_AllowMB(5000);
    EXPECT_EQ(vol.Raised(0), "");
    EXPECT_EQ(vol.Raised(1), "");
}
