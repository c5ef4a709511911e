/*
 * Tests c_CostPRB, a charge estimator that counts connection time in units. It handles several
 * plan modes, included time used (LimitMem, in seconds), a running sum, a cap on that sum and a
 * free time band. runConnection feeds it start, query, terminate and idle calls in the same way as
 * the controller's ticks. The tests check defaults, the stored settings and their write order,
 * worked charges for each mode, and units at missed or repeated boundary seconds.
 */
#include "accounting/c_CostPRB.h"
#include "AccountingEnv.h"
#include "DriveConnection.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t kHour = 3600;

// Drives the estimator as the controller's ticks do; returns the charge of
// the connection just before it ended.
std::int32_t runConnection(AccountingEnv& env, c_CostPRB& prb, DateTime start, DateTime end)
{
    // counting tracks the connection between ticks. The first connected tick starts the count,
    // later ones query, the first tick after it ends terminates, and idle ticks go to
    // NoConnectQuery. IsFixCostTime(false) is called on every tick.
    const auto tick = [&prb](bool connected, bool& counting) {
        if (connected && !counting) {
            prb.StartCostCount();
            counting = true;
        } else if (connected) {
            prb.QueryCostCount();
        } else if (counting) {
            prb.TerminateCostCount();
            counting = false;
        } else {
            prb.NoConnectQuery();
        }
        prb.IsFixCostTime(false);
    };
    // The second callback reads PRB_Cost, which is the connection's charge just before it ended.
    return driveConnection(env, start, end, tick, [&prb] { return prb.PRB_Cost(); });
}

} // namespace

TEST(c_CostPRB, DefaultsWhenNothingIsStored)
{
    AccountingEnv env;
    c_CostPRB prb(env.store, env.clock, env.popups);
    // The defaults show mode 1 with 15 hours included and 10 for each extra 3-minute unit. With no
    // cap the sum starts at zero.
    EXPECT_EQ(prb.cc_Mode(), 1);
    EXPECT_EQ(prb.cc_PRBBaseCost(), 1800);
    EXPECT_EQ(prb.cc_PRBBaseLimit(), 15);
    EXPECT_EQ(prb.cc_PRBAddCostMin(), 3);
    EXPECT_EQ(prb.cc_PRBAddCostMoneyPerMin(), 10);
    EXPECT_EQ(prb.cc_PRBAddCostLimit(), 0);
    EXPECT_EQ(prb.cc_PRBInFixCost(), 0);
    EXPECT_EQ(prb.cc_PRBEndFixCost(), 0);
    EXPECT_EQ(prb.PRB_SumCost(), 0);
    EXPECT_EQ(prb.LimitMem(), 0);
}

TEST(c_CostPRB, SettingsAreReadAtStartAndWrittenInOrderAtTheEnd)
{
    AccountingEnv env;
    env.put("CPRB", "Mode", "4");
    env.put("CPRB", "FixIN", "7");
    env.put("CPRB", "FixOut", "22");
    env.put("CPRB", "Sum", "250");
    // LimitMem is stored as a date-time counted from day zero of the stored date format, so one
    // day and six hours reads as 30 hours.
    env.put("CPRB", "LimitMem", "1899/12/31 06:00:00");
    {
        c_CostPRB prb(env.store, env.clock, env.popups);
        EXPECT_EQ(prb.cc_Mode(), 4);
        EXPECT_EQ(prb.cc_PRBInFixCost(), 7);
        EXPECT_EQ(prb.cc_PRBEndFixCost(), 22);
        EXPECT_EQ(prb.PRB_SumCost(), 250);
        EXPECT_EQ(prb.LimitMem(), 30 * kHour);
        // Preset to 15 hours, which is written back as 15:00:00 on day zero. All ten keys are
        // written in fixed order when the object goes out of scope.
        prb.SetLimitMemInit("15", "0", "00");
    }
    EXPECT_EQ(env.profile.log,
              QStringList({"CPRB/Mode=4", "CPRB/AddMin=3", "CPRB/AddCost=10", "CPRB/AddLimit=0",
                           "CPRB/Base=1800", "CPRB/bLimit=15", "CPRB/FixIN=7", "CPRB/FixOut=22",
                           "CPRB/Sum=250", "CPRB/LimitMem=1899/12/30 15:00:00"}));
}

TEST(c_CostPRB, LimitMemIsStoredFromTheDateTypesZero)
{
    AccountingEnv env;
    {
        c_CostPRB prb(env.store, env.clock, env.popups);
    }
    // Nothing used is still written, as day zero at midnight.
    EXPECT_EQ(env.stored("CPRB", "LimitMem"), "1899/12/30 00:00:00");
}

struct PrbExample {
    const char* name;
    int mode;
    // limitMemBefore and limitMemAfter are the included seconds used, and sumBefore and sumAfter
    // the running sum.
    std::int64_t limitMemBefore;
    std::int32_t sumBefore;
    DateTime start, end;
    std::int32_t cost;
    std::int32_t sumAfter;
    std::int64_t limitMemAfter;
};

class PrbWorkedExamples : public ::testing::TestWithParam<PrbExample> {};

TEST_P(PrbWorkedExamples, ChargesTheUnitsOfThePlan)
{
    const PrbExample& ex = GetParam();
    AccountingEnv env;
    c_CostPRB prb(env.store, env.clock, env.popups);
    prb.set_cc_Mode(ex.mode);
    // A cap of 5000 on the sum, with 7 and 22 set as the limits of the free band.
    prb.set_cc_PRBAddCostLimit(5000);
    prb.set_cc_PRBInFixCost(7);
    prb.set_cc_PRBEndFixCost(22);
    // Passing the seconds as the third field presets LimitMem to exactly limitMemBefore.
    prb.SetLimitMemInit("0", "0", QString::number(ex.limitMemBefore));
    prb.set_PRB_SumCost(ex.sumBefore);
    EXPECT_EQ(runConnection(env, prb, ex.start, ex.end), ex.cost);
    EXPECT_EQ(prb.PRB_Cost(), 0);
    EXPECT_EQ(prb.PRB_SumCost(), ex.sumAfter);
    EXPECT_EQ(prb.LimitMem(), ex.limitMemAfter);
}

// Metered: 20:00 to 20:07 starts units at 20:00, 20:03 and 20:06, which makes 30. CapReached: 4980
// plus 40 is capped at 5000, while the connection itself still shows 40. FixedBandFromTheStart:
// the three charged units fall within the included time, so they cost nothing. FullyFixed: mode 0
// charges nothing, clears the sum and leaves LimitMem as it was.
INSTANTIATE_TEST_SUITE_P(
    c_CostPRB, PrbWorkedExamples,
    ::testing::Values(
        // 14:50 before; units at 20:00 ... 20:18 reach 15:11, the last four over 15 hours
        PrbExample{"IncludedHours", 1, 14 * kHour + 50 * 60, 0, AccountingEnv::at(20, 0),
                   AccountingEnv::at(20, 20), 40, 40, 15 * kHour + 11 * 60},
        PrbExample{"Metered", 3, 0, 0, AccountingEnv::at(20, 0), AccountingEnv::at(20, 7), 30, 30,
                   0},
        PrbExample{"CapReached", 2, 100 * kHour, 4980, AccountingEnv::at(20, 0),
                   AccountingEnv::at(20, 10), 40, 5000, 100 * kHour + 4 * 180},
        // the unit starting in the band is free, the three after it are charged
        PrbExample{"FixedBand", 4, 100 * kHour, 0, AccountingEnv::at(21, 58),
                   AccountingEnv::at(22, 9, 30), 30, 30, 100 * kHour + 3 * 180},
        PrbExample{"FixedBandFromTheStart", 4, 0, 0, AccountingEnv::at(21, 58),
                   AccountingEnv::at(22, 9, 30), 0, 0, 3 * 180},
        PrbExample{"FullyFixed", 0, 100 * kHour, 700, AccountingEnv::at(20, 0),
                   AccountingEnv::at(20, 10), 0, 0, 100 * kHour}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(c_CostPRB, ACapOfZeroKeepsNoExcessCharge)
{
    AccountingEnv env;
    c_CostPRB prb(env.store, env.clock, env.popups);
    // With the default cap of 0, ending the connection clears the sum, even though the connection
    // showed 10 while it ran.
    prb.set_cc_Mode(2);
    prb.SetLimitMemInit("100", "0", "00");
    prb.set_PRB_SumCost(30);
    env.setTime(20, 0);
    prb.StartCostCount();
    EXPECT_EQ(prb.PRB_Cost(), 10) << "no cap during the connection";
    prb.TerminateCostCount();
    EXPECT_EQ(prb.PRB_SumCost(), 0);
}

TEST(c_CostPRB, AOneSecondConnectionUsesAWholeUnitOfTheIncludedHours)
{
    AccountingEnv env;
    c_CostPRB prb(env.store, env.clock, env.popups);
    EXPECT_EQ(runConnection(env, prb, AccountingEnv::at(20, 0), AccountingEnv::at(20, 0, 1)), 0);
    // Even one second uses a whole 180-second unit.
    EXPECT_EQ(prb.LimitMem(), 180);
}

TEST(c_CostPRB, ReachingTheIncludedHoursExactlyIsNotYetCharged)
{
    AccountingEnv env;
    c_CostPRB prb(env.store, env.clock, env.popups);
    // The unit counted at start takes 14:57 to exactly 15:00, which is still within the included
    // time, so no charge.
    prb.SetLimitMemInit("14", "57", "00");
    env.setTime(20, 0);
    prb.StartCostCount();
    EXPECT_EQ(prb.LimitMem(), 15 * kHour);
    EXPECT_EQ(prb.PRB_Cost(), 0);
}

TEST(c_CostPRB, AMissedBoundarySecondCountsNoFurtherUnit)
{
    AccountingEnv env;
    c_CostPRB prb(env.store, env.clock, env.popups);
    prb.set_cc_Mode(3);
    env.setTime(20, 0);
    prb.StartCostCount();
    // The clock skips 20:03:00. No unit is counted then, nor at 20:06, so the charge stays at the
    // start unit's 10.
    env.setTime(20, 2, 59);
    prb.QueryCostCount();
    env.setTime(20, 3, 1);
    prb.QueryCostCount();
    env.setTime(20, 6);
    prb.QueryCostCount();
    EXPECT_EQ(prb.PRB_Cost(), 10);
}

TEST(c_CostPRB, TwoPollsInOneBoundarySecondCountOnce)
{
    AccountingEnv env;
    c_CostPRB prb(env.store, env.clock, env.popups);
    prb.set_cc_Mode(3);
    env.setTime(20, 0);
    prb.StartCostCount();
    env.setTime(20, 3);
    // The second query in the same boundary second adds nothing, so the charge is 10 at start plus
    // 10 once.
    prb.QueryCostCount();
    prb.QueryCostCount();
    EXPECT_EQ(prb.PRB_Cost(), 20);
}

TEST(c_CostPRB, AnUnknownPlanChargesNothingAndKeepsTheSum)
{
    AccountingEnv env;
    c_CostPRB prb(env.store, env.clock, env.popups);
    // Mode 9 is not a known mode: no charge, the sum kept and no included time used.
    prb.set_cc_Mode(9);
    prb.set_PRB_SumCost(120);
    EXPECT_EQ(runConnection(env, prb, AccountingEnv::at(20, 0), AccountingEnv::at(20, 10)), 0);
    EXPECT_EQ(prb.PRB_SumCost(), 120);
    EXPECT_EQ(prb.LimitMem(), 0);
}

struct PresetCase {
    const char *h, *m, *s;
    std::int64_t expected;
};

class PrbPreset : public ::testing::TestWithParam<PresetCase> {};

// The stored hour stays when the preset is zero, empty or not numeric. "12x" with empty minutes
// reads as 12 hours, and 5 minutes reads as 300 seconds.
TEST_P(PrbPreset, SetsTheIncludedTimeUsedUnlessItIsZero)
{
    const PresetCase& c = GetParam();
    AccountingEnv env;
    env.put("CPRB", "LimitMem", "1899/12/30 01:00:00");
    c_CostPRB prb(env.store, env.clock, env.popups);
    prb.SetLimitMemInit(c.h, c.m, c.s);
    EXPECT_EQ(prb.LimitMem(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(c_CostPRB, PrbPreset,
                         ::testing::Values(PresetCase{"0", "0", "00", kHour},
                                           PresetCase{"", "", "00", kHour},
                                           PresetCase{"abc", "0", "00", kHour},
                                           PresetCase{"2", "30", "00", 2 * kHour + 1800},
                                           PresetCase{"0", "5", "00", 300},
                                           PresetCase{"12x", "", "", 12 * kHour}));
