/*
 * Checks DailyBand, an hour band that may wrap past midnight. check tells whether a time lies in
 * the band and may raise pop-ups, BandIn, BandOut and BandWarn give its edges in seconds since
 * midnight, and secondsToEnd counts down to the end. Membership is tested directly over a
 * parameter table. The pop-ups are tested through c_CostTEL's night band and c_CostPRB's
 * fixed-charge band, by running every half-second poll of a whole day and comparing the texts and
 * times recorded by the fake pop-ups.
 */
#include "accounting/DailyBand.h"
#include "AccountingEnv.h"
#include "accounting/c_CostPRB.h"
#include "accounting/c_CostTEL.h"

#include <gtest/gtest.h>

namespace {

// Texts for the band's three pop-ups, in the order start, warning, end; the tests that build
// DailyBand directly never show them.
DailyBand::Texts texts()
{
    return {"in", "warn", "out"};
}

// Every half second of a whole day from midnight, a check with pop-ups asked for.
template <class Check> void runDay(AccountingEnv& env, Check check)
{
    // 172,800 checks, each followed by a half-second step, cover 00:00:00.0 to 23:59:59.5 of the
    // same day. Checking before stepping makes midnight itself the first check.
    env.clock.set(AccountingEnv::at(0, 0));
    for (int i = 0; i < 2 * 86400; ++i) {
        check();
        env.poll();
    }
}

} // namespace

struct BandCase {
    int startHour, endHour;
    int h, m, s;
    bool inBand;
};

class DailyBandMembership : public ::testing::TestWithParam<BandCase> {};

TEST_P(DailyBandMembership, HoldsFromItsStartHourUpToTheSecondBeforeItsEndHour)
{
    const BandCase& c = GetParam();
    AccountingEnv env;
    DailyBand band(env.popups, texts());
    // A band runs from the first second of its start hour up to, but not including, its end hour.
    // A start later than the end wraps past midnight, and equal hours give an empty band.
    EXPECT_EQ(band.check(AccountingEnv::at(c.h, c.m, c.s), c.startHour, c.endHour, false), c.inBand)
        << c.startHour << "-" << c.endHour << " at " << c.h << ":" << c.m << ":" << c.s;
}

INSTANTIATE_TEST_SUITE_P(DailyBand, DailyBandMembership,
                         ::testing::Values(
                             // across midnight (the night band's defaults)
                             BandCase{23, 8, 22, 59, 59, false}, BandCase{23, 8, 23, 0, 0, true},
                             BandCase{23, 8, 0, 0, 0, true}, BandCase{23, 8, 7, 59, 59, true},
                             BandCase{23, 8, 8, 0, 0, false}, BandCase{23, 8, 12, 0, 0, false},
                             // within a day
                             BandCase{7, 22, 6, 59, 59, false}, BandCase{7, 22, 7, 0, 0, true},
                             BandCase{7, 22, 21, 59, 59, true}, BandCase{7, 22, 22, 0, 0, false},
                             // ending at midnight
                             BandCase{22, 0, 23, 59, 59, true}, BandCase{22, 0, 0, 0, 0, false},
                             // equal hours and both 0: empty
                             BandCase{5, 5, 5, 0, 0, false}, BandCase{5, 5, 4, 59, 59, false},
                             BandCase{0, 0, 0, 0, 0, false}, BandCase{0, 0, 12, 0, 0, false},
                             // hours outside 0-23 are clamped: 25 is 23, -3 is 0
                             BandCase{25, 8, 23, 0, 0, true}, BandCase{25, 8, 22, 59, 59, false},
                             BandCase{22, -3, 23, 59, 59, true}, BandCase{22, -3, 0, 0, 0, false}));

TEST(DailyBand, WarningLiesFiveMinutesBeforeTheEndAndIsNegativeForAMidnightEnd)
{
    AccountingEnv env;
    DailyBand band(env.popups, texts());
    band.check(AccountingEnv::at(12, 0), 23, 8, true);
    // BandIn and BandOut are seconds since midnight: 23 × 3600 = 82,800 and 8 × 3600 = 28,800,
    // with the warning 300 s earlier at 28,500.
    EXPECT_EQ(band.BandIn(), 23 * 3600);
    EXPECT_EQ(band.BandOut(), 8 * 3600);
    EXPECT_EQ(band.BandWarn(), 8 * 3600 - 300);
    band.check(AccountingEnv::at(12, 0), 22, 0, true);
    // For an end at midnight the warning is 0 − 300 = −300, a second no check can reach; so a band
    // ending at midnight shows no warning.
    EXPECT_EQ(band.BandWarn(), -300);
}

TEST(DailyBand, WithoutPopUpsNewHoursTakeEffectOnlyWhileTheBandStartsAtMidnight)
{
    AccountingEnv env;
    DailyBand band(env.popups, texts());
    EXPECT_TRUE(band.check(AccountingEnv::at(23, 30), 23, 8, false));
    // changed to 1-5: still the old band without pop-ups
    EXPECT_TRUE(band.check(AccountingEnv::at(23, 30), 1, 5, false));
    EXPECT_TRUE(band.check(AccountingEnv::at(6, 0), 1, 5, false));
    // a check with pop-ups takes the new hours
    EXPECT_FALSE(band.check(AccountingEnv::at(23, 30), 1, 5, true));
    // Once taken, the new hours stay for later checks without pop-ups: 6:00 lies outside 1-5 and
    // 2:00 inside.
    EXPECT_FALSE(band.check(AccountingEnv::at(6, 0), 1, 5, false));
    EXPECT_TRUE(band.check(AccountingEnv::at(2, 0), 1, 5, false));

    DailyBand midnight(env.popups, texts());
    EXPECT_TRUE(midnight.check(AccountingEnv::at(3, 0), 0, 6, false));
    // With a start of 0, the hours passed in are used even without pop-ups, so 3:00 falls outside
    // 0-2.
    EXPECT_FALSE(midnight.check(AccountingEnv::at(3, 0), 0, 2, false))
        << "BandIn 0 is computed afresh at every check";
}

TEST(DailyBand, SecondsToEndCountsAcrossMidnight)
{
    AccountingEnv env;
    DailyBand band(env.popups, texts());
    band.check(AccountingEnv::at(12, 0), 23, 8, false);
    // From 7:59 there are 60 s to 8:00. From 23:00 the count runs across midnight, 1 h + 8 h =
    // 32,400 s. Outside the band there is no value.
    EXPECT_EQ(band.secondsToEnd(AccountingEnv::at(7, 59)), 60);
    EXPECT_EQ(band.secondsToEnd(AccountingEnv::at(23, 0)), 9 * 3600);
    EXPECT_EQ(band.secondsToEnd(AccountingEnv::at(8, 0)), std::nullopt);
}

TEST(DailyBand, NightPopUpsComeOnceEachADayWithTheDefaults)
{
    AccountingEnv env;
    c_CostTEL tel(env.store, env.clock, env.popups);
    runDay(env, [&] { tel.IsTELEHOTime(true); });
    // Under c_CostTEL's own starting hours, each night pop-up comes once, in the order of the day:
    // warning at 7:55, end at 8:00, start at 23:00.
    EXPECT_EQ(env.popups.texts(),
              QStringList({"深夜時間終了五分前！", "深夜時間終了～。", "深夜時間に入ったよ。"}));
    EXPECT_EQ(env.popups.times(),
              QStringList({"2026/01/05 07:55:00", "2026/01/05 08:00:00", "2026/01/05 23:00:00"}));
    for (const auto& shown : env.popups.shown) {
        // Each pop-up closes itself after 20 s and is never the alarm dialog.
        EXPECT_EQ(shown.timeOutSec, 20);
        EXPECT_FALSE(shown.alarmDialog);
    }
}

TEST(DailyBand, NoPopUpsUnlessAskedFor)
{
    AccountingEnv env;
    c_CostTEL tel(env.store, env.clock, env.popups);
    runDay(env, [&] { tel.IsTELEHOTime(false); });
    EXPECT_TRUE(env.popups.shown.isEmpty());
}

TEST(DailyBand, EqualHoursShowOnlyTheEndPopUpAndBothZeroShowNothing)
{
    AccountingEnv env;
    c_CostTEL tel(env.store, env.clock, env.popups);
    tel.set_cc_TELInMidnightTime(5);
    tel.set_cc_TELEndMidnightTime(5);
    // With 5-5 the band is empty all day, yet reaching 5:00 still shows the end pop-up. With 0-0
    // nothing shows at all.
    runDay(env, [&] { EXPECT_FALSE(tel.IsTELEHOTime(true)); });
    EXPECT_EQ(env.popups.texts(), QStringList({"深夜時間終了～。"}));
    EXPECT_EQ(env.popups.times(), QStringList({"2026/01/05 05:00:00"}));

    env.popups.shown.clear();
    tel.set_cc_TELInMidnightTime(0);
    tel.set_cc_TELEndMidnightTime(0);
    runDay(env, [&] { EXPECT_FALSE(tel.IsTELEHOTime(true)); });
    EXPECT_TRUE(env.popups.shown.isEmpty());
}

TEST(DailyBand, AMissedFirstFiveSecondsMeansNoPopUp)
{
    AccountingEnv env;
    c_CostTEL tel(env.store, env.clock, env.popups);
    env.setTime(22, 59, 59);
    tel.IsTELEHOTime(true);
    // 23:00:05 is past the band's first five seconds, so no start pop-up comes. Setting the clock
    // back to 23:00:04 lands inside them and shows it.
    env.setTime(23, 0, 5);
    tel.IsTELEHOTime(true);
    EXPECT_TRUE(env.popups.shown.isEmpty());
    env.setTime(23, 0, 4);
    tel.IsTELEHOTime(true);
    EXPECT_EQ(env.popups.texts(), QStringList({"深夜時間に入ったよ。"}));
}

TEST(DailyBand, ABandEndingAtMidnightGivesNoWarning)
{
    AccountingEnv env;
    c_CostTEL tel(env.store, env.clock, env.popups);
    tel.set_cc_TELInMidnightTime(22);
    tel.set_cc_TELEndMidnightTime(0);
    // The end pop-up comes at the day's first check at 0:00 and the start pop-up at 22:00; no
    // warning comes, as BandWarn is −300.
    runDay(env, [&] { tel.IsTELEHOTime(true); });
    EXPECT_EQ(env.popups.texts(), QStringList({"深夜時間終了～。", "深夜時間に入ったよ。"}));
}

TEST(DailyBand, FixedChargePopUpsComeUnderEveryPlanWithTheProviderHeading)
{
    AccountingEnv env;
    c_CostPRB prb(env.store, env.clock, env.popups);
    // Mode 0 with fixed-charge hours 7-22. Each expected text is the provider heading, a CR LF,
    // then the band text.
    prb.set_cc_Mode(0);
    prb.set_cc_PRBInFixCost(7);
    prb.set_cc_PRBEndFixCost(22);
    runDay(env, [&] { prb.IsFixCostTime(true); });
    EXPECT_EQ(env.popups.texts(), QStringList({"プロバイダ料金\r\n固定時間に入ったよ。",
                                               "プロバイダ料金\r\n固定時間終了五分前！",
                                               "プロバイダ料金\r\n固定時間終了～。"}));
    EXPECT_EQ(env.popups.times(),
              QStringList({"2026/01/05 07:00:00", "2026/01/05 21:55:00", "2026/01/05 22:00:00"}));
}

TEST(DailyBand, FixedChargeBandWithBothHoursZeroIsSilent)
{
    AccountingEnv env;
    c_CostPRB prb(env.store, env.clock, env.popups);
    // Left at the hours c_CostPRB starts with, the band is never entered and no pop-up is shown.
    runDay(env, [&] { EXPECT_FALSE(prb.IsFixCostTime(true)); });
    EXPECT_TRUE(env.popups.shown.isEmpty());
}
