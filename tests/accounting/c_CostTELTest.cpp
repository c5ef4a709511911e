/*
 * Tests the telephone charge estimator: its default and stored settings, the order in which it
 * writes them back when destroyed, and how each started time unit is priced by the day or night
 * band while a connection runs. TelDriver repeats the controller's per-tick call order so a test
 * can follow the charge one tick at a time. The night band runs from 23 to 8 by default, with
 * 3-minute day units and 4-minute night units at 10 yen each. Tests that call the estimator
 * directly first call NoConnectQuery and then StartCostCount, because the period seen at the last
 * idle poll, or at construction, decides how the first units are priced.
 */
#include "accounting/c_CostTEL.h"
#include "AccountingEnv.h"
#include "DriveConnection.h"

#include <gtest/gtest.h>

namespace {

// With clock text shaped like "yyyy/mm/dd hh:nn:ss", the first 11 characters are the date and its
// space, so mid(11) leaves only hh:nn:ss.
QString hms(DateTime t)
{
    return t.toText().mid(11);
}

// Drives the estimator as the controller's ticks do, from a few seconds of
// idle before start to the first tick at or after end, and notes each moment
// the charge of the running connection grows ("hh:nn:ss=yen").
struct TelDriver {
    AccountingEnv& env;
    c_CostTEL& tel;
    bool popUps = false;
    QStringList charges;

    // Each tick calls IsTELEHOTime(false) before the accounting call and IsTELEHOTime(popUps)
    // after it. A line not yet counted starts counting and its first unit is noted at once. A
    // counted line is queried and noted only if its charge changed. A dropped line is terminated.
    // An idle line gets NoConnectQuery, so the estimator keeps track of the current period.
    void tick(bool connected, bool& counting)
    {
        tel.IsTELEHOTime(false);
        // The charge is read before the query so it can be compared afterwards; repeated polls
        // inside one unit then add no note.
        const std::int32_t before = tel.TEL_Cost();
        if (connected && !counting) {
            tel.StartCostCount();
            counting = true;
            charges.append(hms(env.clock.now()) + u'=' + QString::number(tel.TEL_Cost()));
        } else if (connected) {
            tel.QueryCostCount();
            if (tel.TEL_Cost() != before)
                charges.append(hms(env.clock.now()) + u'=' + QString::number(tel.TEL_Cost()));
        } else if (counting) {
            tel.TerminateCostCount();
            counting = false;
        } else {
            tel.NoConnectQuery();
        }
        tel.IsTELEHOTime(popUps);
    }

    // Returns the charge of the connection just before it ended.
    std::int32_t run(DateTime start, DateTime end)
    {
        return driveConnection(
            env, start, end, [this](bool connected, bool& counting) { tick(connected, counting); },
            [this] { return tel.TEL_Cost(); });
    }
};

} // namespace

TEST(c_CostTEL, DefaultsWhenNothingIsStored)
{
    AccountingEnv env;
    c_CostTEL tel(env.store, env.clock, env.popups);
    EXPECT_EQ(tel.cc_Mode(), 4);
    EXPECT_EQ(tel.cc_TELAddCostMin(), 3);
    EXPECT_EQ(tel.cc_TELAddCostMoneyPerMin(), 10);
    EXPECT_EQ(tel.cc_TELInMidnightTime(), 23);
    EXPECT_EQ(tel.cc_TELEndMidnightTime(), 8);
    EXPECT_EQ(tel.cc_TELMidnightCostMin(), 4);
    EXPECT_EQ(tel.cc_TELMidnightCostMoneyPerMin(), 10);
    EXPECT_EQ(tel.TEL_SumCost(), 0);
    EXPECT_EQ(tel.TEL_Cost(), 0);
}

// Values are read only in the constructor. The destructor writes all eight keys in a fixed order,
// unchanged defaults such as AddMoney=10 included, and then one flush after Sum.
TEST(c_CostTEL, SettingsAreReadAtStartAndWrittenInOrderAtTheEndWithOneFlushAfterSum)
{
    AccountingEnv env;
    env.put("CTEL", "Mode", "7");
    env.put("CTEL", "AddMin", "5");
    // A stored zero is a valid price, so it is kept and not replaced by the default of 10.
    env.put("CTEL", "MNAddCost", "0");
    env.put("CTEL", "Sum", "1234");
    {
        c_CostTEL tel(env.store, env.clock, env.popups);
        EXPECT_EQ(tel.cc_Mode(), 7);
        EXPECT_EQ(tel.cc_TELAddCostMin(), 5);
        EXPECT_EQ(tel.cc_TELMidnightCostMoneyPerMin(), 0);
        EXPECT_EQ(tel.TEL_SumCost(), 1234);
        tel.set_TEL_SumCost(99);
        tel.set_cc_TELInMidnightTime(22);
        EXPECT_TRUE(env.profile.log.isEmpty()) << "nothing is written before the end";
    }
    EXPECT_EQ(env.profile.log, QStringList({"CTEL/Mode=7", "CTEL/AddMin=5", "CTEL/AddMoney=10",
                                            "CTEL/tMNIn=22", "CTEL/tMNOut=8", "CTEL/MNAddMin=4",
                                            "CTEL/MNAddCost=0", "CTEL/Sum=99", "flush"}));
}

// Text that is not a whole number, including an empty value, falls back to the default just as a
// missing key does.
TEST(c_CostTEL, AnUnreadableNumberCountsAsMissing)
{
    AccountingEnv env;
    env.put("CTEL", "AddMoney", "ten");
    env.put("CTEL", "Sum", "");
    c_CostTEL tel(env.store, env.clock, env.popups);
    EXPECT_EQ(tel.cc_TELAddCostMoneyPerMin(), 10);
    EXPECT_EQ(tel.TEL_SumCost(), 0);
}

// One worked connection: the night unit's length and price, the start and end times, the expected
// charge notes and the final charge.
struct TelExample {
    const char* name;
    int nightMin, nightYen;
    DateTime start, end;
    QStringList charges;
    int total;
};

class TelWorkedExamples : public ::testing::TestWithParam<TelExample> {};

// The sum starts at 100, which shows that ending the connection adds exactly its charge to the sum
// and clears the running charge.
TEST_P(TelWorkedExamples, ChargesEveryStartedUnitAtItsPeriodsPrice)
{
    const TelExample& ex = GetParam();
    AccountingEnv env;
    c_CostTEL tel(env.store, env.clock, env.popups);
    tel.set_cc_TELMidnightCostMin(ex.nightMin);
    tel.set_cc_TELMidnightCostMoneyPerMin(ex.nightYen);
    tel.set_TEL_SumCost(100);
    TelDriver drive{env, tel, false, {}};
    EXPECT_EQ(drive.run(ex.start, ex.end), ex.total);
    EXPECT_EQ(drive.charges, ex.charges);
    EXPECT_EQ(tel.TEL_Cost(), 0);
    EXPECT_EQ(tel.TEL_SumCost(), 100 + ex.total);
}

// Day: 3-minute units start at 10:00, 10:03 and 10:06, so 3 × 10 = 30. IntoTheNight: 22:58 starts
// a day unit, the change at 23:00 starts a night unit at once, and the next 4-minute night unit
// starts at 23:04, so the charge is 30 by 23:05. FlatRateNightEnds: night units are free, so 07:58
// notes 0. The change at 08:00 adds nothing, and the first day unit is charged 3 minutes later at
// 08:03, giving 10.
INSTANTIATE_TEST_SUITE_P(c_CostTEL, TelWorkedExamples,
                         ::testing::Values(TelExample{"Day",
                                                      4,
                                                      10,
                                                      AccountingEnv::at(10, 0),
                                                      AccountingEnv::at(10, 7),
                                                      {"10:00:00=10", "10:03:00=20", "10:06:00=30"},
                                                      30},
                                           TelExample{"IntoTheNight",
                                                      4,
                                                      10,
                                                      AccountingEnv::at(22, 58),
                                                      AccountingEnv::at(23, 5),
                                                      {"22:58:00=10", "23:00:00=20", "23:04:00=30"},
                                                      30},
                                           TelExample{"FlatRateNightEnds",
                                                      0,
                                                      0,
                                                      AccountingEnv::at(7, 58),
                                                      AccountingEnv::at(8, 5),
                                                      {"07:58:00=0", "08:03:00=10"},
                                                      10}),
                         [](const auto& info) { return std::string(info.param.name); });

// The idle poll at 07:57:59 sees night, so the start at 07:58 costs the night price of 0. The unit
// cut short at 08:00 also costs 0, and day units count from the change, so 08:03 is the first unit
// that costs 10.
TEST(c_CostTEL, FlatRateNightStartsWithNothingAndADayUnitAtTheChange)
{
    AccountingEnv env;
    c_CostTEL tel(env.store, env.clock, env.popups);
    tel.set_cc_TELMidnightCostMin(0);
    tel.set_cc_TELMidnightCostMoneyPerMin(0);
    env.setTime(7, 57, 59);
    tel.NoConnectQuery();
    env.setTime(7, 58);
    tel.StartCostCount();
    EXPECT_EQ(tel.TEL_Cost(), 0);
    env.setTime(8, 0);
    tel.QueryCostCount();
    EXPECT_EQ(tel.TEL_Cost(), 0) << "the cut night unit costs the night price";
    env.setTime(8, 3);
    tel.QueryCostCount();
    EXPECT_EQ(tel.TEL_Cost(), 10);
}

// Day units from 22:50 fall due at 22:53 and 22:56. The query at 22:53:01 misses the 22:53:00
// second, and the charge is still 10 at 22:59:59, so neither 22:53 nor 22:56 adds a unit. The
// change to night at 23:00 adds one unit, and the next night unit counts 4 minutes from 23:00.
TEST(c_CostTEL, AMissedBoundarySecondChargesNoFurtherUnitUntilThePeriodChanges)
{
    AccountingEnv env;
    c_CostTEL tel(env.store, env.clock, env.popups);
    env.setTime(22, 50);
    tel.NoConnectQuery();
    tel.StartCostCount();
    env.setTime(22, 52, 59);
    tel.QueryCostCount();
    env.setTime(22, 53, 1); // the machine was busy over 22:53:00
    tel.QueryCostCount();
    env.setTime(22, 56);
    tel.QueryCostCount();
    env.setTime(22, 59, 59);
    tel.QueryCostCount();
    EXPECT_EQ(tel.TEL_Cost(), 10);
    env.setTime(23, 0);
    tel.QueryCostCount();
    EXPECT_EQ(tel.TEL_Cost(), 20);
    env.setTime(23, 4);
    tel.QueryCostCount();
    EXPECT_EQ(tel.TEL_Cost(), 30) << "the new period's units run from the change";
}

// 10:03 is a unit boundary, and three queries in that same second take the charge from 10 to 20,
// one unit only.
TEST(c_CostTEL, TwoPollsInOneBoundarySecondChargeOnce)
{
    AccountingEnv env;
    c_CostTEL tel(env.store, env.clock, env.popups);
    env.setTime(10, 0);
    tel.NoConnectQuery();
    tel.StartCostCount();
    env.setTime(10, 3);
    tel.QueryCostCount();
    tel.QueryCostCount();
    tel.QueryCostCount();
    EXPECT_EQ(tel.TEL_Cost(), 20);
}

// The last idle poll at 22:59:59 saw day. The start at 23:00 charges a night unit (7), a query in
// the same second adds a day-priced unit (10) for 17, and 23:04 adds a night unit, making 24.
TEST(c_CostTEL, AConnectionInTheBandsFirstPollIntervalPaysNightThenDayPrice)
{
    AccountingEnv env;
    c_CostTEL tel(env.store, env.clock, env.popups);
    tel.set_cc_TELMidnightCostMoneyPerMin(7);
    env.setTime(22, 59, 59);
    tel.NoConnectQuery(); // the last idle poll still sees day
    env.setTime(23, 0);
    tel.StartCostCount();
    EXPECT_EQ(tel.TEL_Cost(), 7);
    tel.QueryCostCount();
    EXPECT_EQ(tel.TEL_Cost(), 17);
    env.setTime(23, 4);
    tel.QueryCostCount();
    EXPECT_EQ(tel.TEL_Cost(), 24);
}

// A line already up when the program starts at 23:30: no idle poll comes
// before the first tick, so only the period noted at construction tells the
// first query what came before. A 30-second call costs one night unit.
TEST(c_CostTEL, ALineUpAtAStartInTheNightBandPaysOneNightUnit)
{
    AccountingEnv env;
    env.setTime(23, 30);
    c_CostTEL tel(env.store, env.clock, env.popups);
    bool counting = false;
    TelDriver drive{env, tel, false, {}};
    // Sixty ticks with env.poll between them make the 30-second call described above; every tick
    // passes connected=true.
    for (int i = 0; i < 60; ++i) {
        drive.tick(true, counting);
        env.poll();
    }
    // A disconnected tick terminates the count and moves the 10 into the sum.
    drive.tick(false, counting);
    EXPECT_EQ(drive.charges, QStringList{"23:30:00=10"});
    EXPECT_EQ(tel.TEL_SumCost(), 10);
}

// A start in the day charges the first 3-minute unit at once (10), so ending at the same instant
// still adds 10 to the sum of 40.
TEST(c_CostTEL, TerminateAddsTheConnectionToTheSumAndClearsIt)
{
    AccountingEnv env;
    c_CostTEL tel(env.store, env.clock, env.popups);
    tel.set_TEL_SumCost(40);
    env.setTime(12, 0);
    tel.NoConnectQuery();
    tel.StartCostCount();
    tel.TerminateCostCount();
    EXPECT_EQ(tel.TEL_Cost(), 0);
    EXPECT_EQ(tel.TEL_SumCost(), 50);
}

// At 2 000 000 000 yen per unit, the second unit at 12:03 would bring the charge to 4 × 10^9,
// which is past int32. The charge stops at 2 147 483 647, and adding it to a sum of 2 × 10^9 stops
// at that same value.
TEST(c_CostTEL, AbsurdPricesStopAtTheLargestSumInsteadOfTurningNegative)
{
    AccountingEnv env;
    c_CostTEL tel(env.store, env.clock, env.popups);
    tel.set_cc_TELAddCostMoneyPerMin(2'000'000'000);
    tel.set_TEL_SumCost(2'000'000'000);
    env.setTime(12, 0);
    tel.NoConnectQuery();
    tel.StartCostCount();
    env.setTime(12, 3);
    tel.QueryCostCount();
    EXPECT_EQ(tel.TEL_Cost(), 2'147'483'647);
    tel.TerminateCostCount();
    EXPECT_EQ(tel.TEL_SumCost(), 2'147'483'647);
}
