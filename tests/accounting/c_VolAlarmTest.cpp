/*
 * Tests the volume alarm. Each Check compares the month's bytes with the plan's two alarm
 * percentages of the allowance, shows a pop-up when a threshold is reached, and marks it raised
 * with the volume-month start so it does not repeat. The dialog option chooses a plain notice, a
 * question that can disconnect, or a forced disconnect through the callback passed in. With the
 * night rule on, the estimator's night band holds the alarm back until the band ends. An optional
 * PlanBook raises the allowance by carry-over and bought data.
 */
#include "accounting/c_VolAlarm.h"
#include "AccountingEnv.h"
#include "accounting/PlanBook.h"
#include "accounting/c_CostTEL.h"
#include "accounting/c_CostVOL.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint64_t kMB = 1000 * 1000;

// The alarm on a plan of 1000 MB, with the telephone estimator it asks about
// the night band (23 to 8 by default); every hang-up and every pop-up lands
// in one event list, in order. The volume month began on 1 January.
struct VolAlarmEnv : AccountingEnv {
    // The onShow hook logs each pop-up's text into the same list as the disconnects, so tests can
    // check their order. Noon keeps the checks outside the default night band.
    VolAlarmEnv()
    {
        popups.onShow = [this] { events.append("popup " + popups.shown.last().text); };
        plan.set_AllowMB(1000);
        setTime(12, 0);
    }
    c_CostTEL tel{store, clock, popups};
    c_CostVOL plan{store};
    QStringList events;
    // Members are built in declaration order, so plan and tel already exist when alarm takes
    // references to them.
    c_VolAlarm alarm{plan, tel, popups, [this] { events.append("disconnect"); }};
    DateTime since = DateTime::fromCivil(2026, 1, 1);

    // Polling after each Check shows any queued pop-up and moves the clock on; four checks from
    // 07:59:58 reach 07:59:59.5.
    void check(std::uint64_t mb, bool connected = true)
    {
        alarm.Check(mb * kMB, since, connected);
        poll();
    }
};

// Notice texts for the 80 % and 100 % thresholds; the dialog options add a second line after CRLF.
const QString k80 = QStringLiteral("通信量が上限の80%に達しました！");
const QString k100 = QStringLiteral("通信量が上限の100%に達しました！");

} // namespace

// Only 800 and 1000 MB trigger, the first checks at or past 80 % and 100 % of 1000 MB. A notice
// closes after 5 s and is not an alarm dialog, and AlarmText keeps the latest text.
TEST(c_VolAlarm, EachThresholdIsToldOnceAtTheFirstCheckThatSeesItReached)
{
    VolAlarmEnv env;
    for (std::uint64_t mb : {0, 700, 799, 800, 850, 999, 1000, 1200, 5000})
        env.check(mb);
    EXPECT_EQ(env.events, QStringList({"popup " + k80, "popup " + k100}));
    EXPECT_EQ(env.popups.shown[0].timeOutSec, 5);
    EXPECT_FALSE(env.popups.shown[0].alarmDialog);
    EXPECT_EQ(env.plan.Raised(0), "2026/01/01");
    EXPECT_EQ(env.plan.Raised(1), "2026/01/01");
    EXPECT_EQ(env.alarm.AlarmText(), k100);
}

// The 80 % threshold is exactly 800 × 10^6 bytes, and one byte less stays silent.
TEST(c_VolAlarm, OneByteShortIsNotReached)
{
    VolAlarmEnv env;
    env.alarm.Check(800 * kMB - 1, env.since, true);
    EXPECT_TRUE(env.events.isEmpty());
    env.alarm.Check(800 * kMB, env.since, true);
    EXPECT_EQ(env.events, QStringList({"popup " + k80}));
}

struct ActionCase {
    const char* name;
    std::int32_t action;
    QStringList events;
    bool dialog;
    int timeOut;
};

class VolAlarmActions : public ::testing::TestWithParam<ActionCase> {};

// Option 0 only notifies. Option 1 asks, with a 12-second timeout, and keeps the line by default.
// Option 2 calls the disconnect callback before its pop-up.
TEST_P(VolAlarmActions, ActAsTheConnectionTimeAlarmDoes)
{
    const ActionCase& c = GetParam();
    VolAlarmEnv env;
    env.plan.set_DialogOptions(c.action);
    env.check(810);
    EXPECT_EQ(env.events, c.events);
    ASSERT_EQ(env.popups.shown.size(), 1);
    EXPECT_EQ(env.popups.shown[0].alarmDialog, c.dialog);
    EXPECT_EQ(env.popups.shown[0].keepsTheLineByDefault, c.dialog)
        << "a question that can cut a paid line keeps it by default";
    EXPECT_EQ(env.popups.shown[0].timeOutSec, c.timeOut);
}

INSTANTIATE_TEST_SUITE_P(
    c_VolAlarm, VolAlarmActions,
    ::testing::Values(ActionCase{"NoticeOnly", 0, {"popup " + k80}, false, 5},
                      ActionCase{"Question", 1, {"popup " + k80 + "\r\n切断しますか？"}, true, 12},
                      ActionCase{"ForcedDisconnect",
                                 2,
                                 {"disconnect", "popup " + k80 + "\r\n強制切断されました。"},
                                 false,
                                 5}),
    [](const auto& info) { return std::string(info.param.name); });

// Disconnect and timeout both call the callback, while extend does not. In each case a later check
// past the same threshold shows nothing new.
TEST(c_VolAlarm, TheQuestionDisconnectsOnTheButtonOrWhenNobodyAnswers)
{
    for (const char* answer : {"disconnect", "extend", "timeout"}) {
        SCOPED_TRACE(answer);
        VolAlarmEnv env;
        env.plan.set_DialogOptions(c_CostVOL::DialogCanDisconnect);
        env.check(900);
        env.events.clear();
        const auto actions = env.popups.shown.at(0).actions.lock();
        ASSERT_TRUE(actions);
        if (QString(answer) == "disconnect")
            actions->disconnectPressed();
        else if (QString(answer) == "extend")
            actions->extendPressed();
        else
            actions->timedOut();
        EXPECT_EQ(env.events,
                  QString(answer) == "extend" ? QStringList() : QStringList({"disconnect"}));
        env.check(950);
        EXPECT_EQ(env.popups.shown.size(), 1) << "the line stays up and nothing repeats";
    }
}

// 1500 MB crosses both thresholds at once, giving one disconnect, one 100 % notice and both marks
// set.
TEST(c_VolAlarm, BothThresholdsAtOneCheckAreOneNoticeOfTheHigher)
{
    VolAlarmEnv env;
    env.plan.set_DialogOptions(c_CostVOL::ForceDisconnect);
    env.check(100);
    env.check(1500);
    env.check(1600);
    EXPECT_EQ(env.events,
              QStringList({"disconnect", "popup " + k100 + "\r\n強制切断されました。"}));
    EXPECT_EQ(env.plan.Raised(0), "2026/01/01");
    EXPECT_EQ(env.plan.Raised(1), "2026/01/01");
}

// A different volume-month start makes both thresholds count as not raised: 900 MB raises 80 %
// again, and the 100 % mark is cleared.
TEST(c_VolAlarm, ANewVolumeMonthRaisesTheThresholdsAgain)
{
    VolAlarmEnv env;
    env.check(900);
    env.since = DateTime::fromCivil(2026, 2, 1);
    env.check(900);
    env.check(900);
    EXPECT_EQ(env.events, QStringList({"popup " + k80, "popup " + k80}));
    EXPECT_EQ(env.plan.Raised(0), "2026/02/01");
    EXPECT_EQ(env.plan.Raised(1), "");
}

// The marks live in the store, so an alarm built again over the same store skips 80 % but still
// raises 100 %.
TEST(c_VolAlarm, ARaisedThresholdStaysRaisedOverARestart)
{
    AccountingEnv first;
    {
        c_CostTEL tel(first.store, first.clock, first.popups);
        c_CostVOL plan(first.store);
        plan.set_AllowMB(1000);
        c_VolAlarm alarm(plan, tel, first.popups, [] {});
        alarm.Check(850 * kMB, DateTime::fromCivil(2026, 1, 1), true);
        ASSERT_EQ(first.popups.shown.size(), 1);
    }
    c_CostTEL tel(first.store, first.clock, first.popups);
    c_CostVOL plan(first.store);
    c_VolAlarm alarm(plan, tel, first.popups, [] {});
    alarm.Check(850 * kMB, DateTime::fromCivil(2026, 1, 1), true);
    EXPECT_EQ(first.popups.shown.size(), 1);
    alarm.Check(1000 * kMB, DateTime::fromCivil(2026, 1, 1), true);
    EXPECT_EQ(first.popups.texts().last(), k100);
}

// A 0 % threshold raises nothing, and neither does a zero allowance, even at 100 000 MB.
TEST(c_VolAlarm, NoAllowanceOrAThresholdOfZeroRaisesNothing)
{
    VolAlarmEnv env;
    env.plan.set_AlarmPercent(0, 0);
    env.check(999);
    EXPECT_TRUE(env.events.isEmpty());
    env.plan.set_AllowMB(0);
    env.check(100000);
    EXPECT_TRUE(env.events.isEmpty());
}

// Moving slot 0 to 90 % clears its mark, so 850 MB stays silent and 900 MB raises 90 %.
TEST(c_VolAlarm, AChangedThresholdIsRaisedAgainAtItsNewLevel)
{
    VolAlarmEnv env;
    env.check(850);
    env.plan.set_AlarmPercent(0, 90);
    env.check(850);
    env.check(900);
    EXPECT_EQ(env.events, QStringList({"popup " + k80, "popup 通信量が上限の90%に達しました！"}));
}

// In the 23 to 8 band, checks up to 07:59:59.5 only wait. The check at 08:00:00 disconnects and
// notifies once, stamped with that time.
TEST(c_VolAlarm, InTheNightBandItWaitsForTheBandToEndWhenAskedTo)
{
    VolAlarmEnv env;
    env.plan.set_QuietAtNight(true);
    env.plan.set_DialogOptions(c_CostVOL::ForceDisconnect);
    env.setTime(7, 59, 58);
    env.check(900);
    env.check(900);
    env.check(900);
    env.check(900); // 07:59:59.5
    EXPECT_TRUE(env.events.isEmpty());
    EXPECT_EQ(env.plan.Raised(0), "") << "not raised while waiting";
    env.check(900); // 08:00:00
    env.check(900);
    EXPECT_EQ(env.events, QStringList({"disconnect", "popup " + k80 + "\r\n強制切断されました。"}));
    EXPECT_EQ(env.popups.times(), QStringList({"2026/01/05 08:00:00"}));
}

// The alarm has been waiting since 07:30; at 08:00:05 the line is down, so the question option
// shows a plain notice.
TEST(c_VolAlarm, AfterTheNightBandWithoutALineItOnlyNotifies)
{
    VolAlarmEnv env;
    env.plan.set_QuietAtNight(true);
    env.plan.set_DialogOptions(c_CostVOL::DialogCanDisconnect);
    env.setTime(7, 30);
    env.check(900, true);
    env.setTime(8, 0, 5);
    env.check(900, false);
    EXPECT_EQ(env.events, QStringList({"popup " + k80}));
    EXPECT_FALSE(env.popups.shown[0].alarmDialog);
}

// The night rule is off, so at 23:30, inside the band, the alarm fires at once.
TEST(c_VolAlarm, WithoutTheNightRuleTheNightBandChangesNothing)
{
    VolAlarmEnv env;
    env.setTime(23, 30);
    env.check(900);
    EXPECT_EQ(env.events, QStringList({"popup " + k80}));
}

// With the book, the first plan's alarm measures the allowance the views
// show: 1000 MB + 200 MB carried over + 100 MB bought = 1300 MB, so 80 % is
// 1040 MB, not 800 MB.
TEST(c_VolAlarm, TheFirstPlansCarryOverAndDataBoughtRaiseItsAllowance)
{
    VolAlarmEnv env;
    PlanBook book;
    Plan& first = book.plans.front();
    first.allowance = 1000 * kMB;
    first.carryOver = true;
    first.carried = 200 * kMB;
    first.bought = {{100 * kMB, 500}};
    c_VolAlarm alarm{env.plan, env.tel, env.popups, [] {}, &book};
    // 800 MB and 1039 MB both stay under 80 % of 1300 MB.
    for (std::uint64_t mb : {800, 1039}) {
        alarm.Check(mb * kMB, env.since, true);
        env.poll();
    }
    EXPECT_TRUE(env.events.isEmpty());
    alarm.Check(1040 * kMB, env.since, true);
    env.poll();
    EXPECT_EQ(env.events, QStringList({"popup " + k80}));
}
