/*
 * Tests c_ConnTimeClose, an alarm on how long a connection has lasted. It runs over a fake clock,
 * a popup sink and a settings store, and asks a c_CostTEL for the night band. ChkInitialize starts
 * a connection, and each half-second ChkQuery returns the elapsed or remaining time and raises a
 * notice, a dialog or a forced hang-up when the interval is reached. ChangeEndInterval re-arms the
 * alarm from the current moment, and TerminateQuery ends the connection. The tests cover stored
 * settings and their write order, dialog answers, repeated notices, missed seconds, night-band
 * silencing and the disconnect one minute before the band ends.
 */
#include "accounting/c_ConnTimeClose.h"
#include "AccountingEnv.h"
#include "accounting/c_CostTEL.h"

#include <gtest/gtest.h>

namespace {

// The alarm with the telephone estimator it asks about the night band; every
// hang-up and every pop-up lands in one event list, in order.
struct AlarmEnv : AccountingEnv {
    AlarmEnv()
    {
        // Each shown popup is logged into the same list as the hang-ups, so tests can check
        // whether the line dropped before or after the message.
        popups.onShow = [this] { events.append("popup " + popups.shown.last().text); };
    }
    c_CostTEL tel{store, clock, popups};
    QStringList events;
    int disconnects = 0;
    // Counts hang-ups and logs the clock time with the date cut off, such as "disconnect
    // 12:00:00".
    c_ConnTimeClose alarm{store, clock, tel, popups, [this] {
                              ++disconnects;
                              events.append("disconnect " + clock.now().toText().mid(11));
                          }};

    // Polls every half second up to and including the given moment, as the
    // controller does while connected; returns the last alarm text.
    QString pollUntil(DateTime until, int retFlag = 0)
    {
        QString text;
        // ChkQuery runs before poll on each pass, so the last query is made at a time no later
        // than until, and that query's text is returned.
        while (clock.now() <= until) {
            text = alarm.ChkQuery(retFlag);
            poll();
        }
        return text;
    }
    void connectAt(int h, int m, int s = 0)
    {
        setTime(h, m, s);
        // Starts a connection at the current fake time.
        alarm.ChkInitialize(true, false);
    }
};

// The question ends the dialog text only when the dialog offers to disconnect.
const QString kDisconnectQuestion = QStringLiteral("\r\n切断しますか？");

} // namespace

TEST(c_ConnTimeClose, DefaultsWhenNothingIsStored)
{
    AlarmEnv env;
    // Unit "n" is minutes, as the later tests show, so the default alarm is 30 minutes and an
    // extension adds 10 minutes.
    EXPECT_EQ(env.alarm.ArIvStr(), "n");
    EXPECT_EQ(env.alarm.ArIvValue(), 30);
    EXPECT_EQ(env.alarm.IntervalNext(), 10);
    EXPECT_EQ(env.alarm.DialogOptions(), 0);
    EXPECT_FALSE(env.alarm.ReDialog());
    EXPECT_FALSE(env.alarm.ConTimeupInfoTELEHOonoff());
    EXPECT_FALSE(env.alarm.ConTimeupInfoFORTH());
    EXPECT_EQ(env.alarm.IntervalFlagV(), 1);
    EXPECT_EQ(env.alarm.IntervalValue(), 30);
}

TEST(c_ConnTimeClose, SettingsAreReadAtStartAndWrittenInOrderWithAFlushAfterTheAction)
{
    AccountingEnv env;
    // "True" and "true" are both read as on, and the log below shows them written back as "True".
    env.put("CTCLOSE", "ConTuinfo", "True");
    env.put("CTCLOSE", "ReDialog", "true");
    env.put("CTCLOSE", "DOpt", "2");
    env.put("CTCLOSE", "ArIvStr", "h");
    // 1.5 hours gives an IntervalValue of 2, and unit "h" gives IntervalFlagV 0, where minutes
    // give 1.
    env.put("CTCLOSE", "ArIvValue", "1.5");
    env.put("CTCLOSE", "ArIvNext", "0");
    c_CostTEL tel(env.store, env.clock, env.popups);
    // Clearing the log after c_CostTEL is built leaves only the alarm's own writes. When its scope
    // ends, the log holds the flag and dialog keys, then a flush, then the interval keys.
    // ConTuinfoFORTH carries the value set inside the scope.
    env.profile.log.clear();
    {
        c_ConnTimeClose alarm(env.store, env.clock, tel, env.popups, [] {});
        EXPECT_TRUE(alarm.ConTimeupInfoTELEHOonoff());
        EXPECT_TRUE(alarm.ReDialog());
        EXPECT_EQ(alarm.DialogOptions(), 2);
        EXPECT_EQ(alarm.IntervalFlagV(), 0);
        EXPECT_EQ(alarm.ArIvValue(), 1.5);
        EXPECT_EQ(alarm.IntervalValue(), 2) << "halves to even";
        EXPECT_EQ(alarm.IntervalNext(), 0);
        alarm.set_ConTimeupInfoFORTH(true);
    }
    EXPECT_EQ(env.profile.log,
              QStringList({"CTCLOSE/ConTuinfo=True", "CTCLOSE/ConTuinfoFORTH=True",
                           "CTCLOSE/ReDialog=True", "CTCLOSE/DOpt=2", "flush", "CTCLOSE/ArIvStr=h",
                           "CTCLOSE/ArIvValue=1.5", "CTCLOSE/ArIvNext=0"}));
}

TEST(c_ConnTimeClose, AnUnknownIntervalUnitCountsAsMissing)
{
    AccountingEnv env;
    // "d" is not a known unit, so the stored value is ignored and the default "n" is kept.
    env.put("CTCLOSE", "ArIvStr", "d");
    c_CostTEL tel(env.store, env.clock, env.popups);
    c_ConnTimeClose alarm(env.store, env.clock, tel, env.popups, [] {});
    EXPECT_EQ(alarm.ArIvStr(), "n");
}

TEST(c_ConnTimeClose, WorkedExampleDialogExtendedThenLeftAloneDisconnects)
{
    AlarmEnv env;
    env.alarm.set_DialogOptions(c_ConnTimeClose::DialogCanDisconnect);
    env.connectAt(20, 0);
    env.pollUntil(AccountingEnv::at(20, 29, 59));
    EXPECT_TRUE(env.popups.shown.isEmpty());
    env.pollUntil(AccountingEnv::at(20, 30, 0));
    ASSERT_EQ(env.popups.shown.size(), 1);
    const auto first = env.popups.shown[0];
    EXPECT_TRUE(first.alarmDialog);
    EXPECT_EQ(first.text, "設定時間：30分が経過しました！" + kDisconnectQuestion);
    // A dialog that can disconnect stays up for 12 seconds, while a plain notice stays up for 5.
    EXPECT_EQ(first.timeOutSec, 12);
    EXPECT_EQ(first.at, AccountingEnv::at(20, 30));

    env.pollUntil(AccountingEnv::at(20, 30, 3));
    env.setTime(20, 30, 4);
    // Pressing extend at 20:30:04 moves the end to that moment plus the default 10-minute
    // extension, and the next dialog names those 10 minutes rather than the 30.
    first.actions.lock()->extendPressed();
    EXPECT_EQ(env.alarm.ChkEnd(), AccountingEnv::at(20, 40, 4));
    env.pollUntil(AccountingEnv::at(20, 40, 4));
    ASSERT_EQ(env.popups.shown.size(), 2);
    const auto second = env.popups.shown[1];
    EXPECT_EQ(second.text, "設定時間：10分が経過しました！" + kDisconnectQuestion);
    EXPECT_EQ(second.at, AccountingEnv::at(20, 40, 4));

    // Automatic extension is off by default, so an unanswered dialog ends in a hang-up.
    second.actions.lock()->timedOut(); // nobody answered for 12 seconds
    EXPECT_EQ(env.disconnects, 1);
}

TEST(c_ConnTimeClose, DialogAnswersDisconnectOnlyWhenAskedOrWhenNotExtendingItself)
{
    AlarmEnv env;
    env.alarm.set_DialogOptions(c_ConnTimeClose::DialogCanDisconnect);
    // Unit 2 is seconds, so the dialog appears 10 seconds after connecting. The same actions
    // handle is answered three times to compare the answers.
    env.alarm.ChangeEndInterval(2, 10);
    env.connectAt(9, 0);
    env.pollUntil(AccountingEnv::at(9, 0, 10));
    ASSERT_EQ(env.popups.shown.size(), 1);
    const auto actions = env.popups.shown[0].actions.lock();
    actions->disconnectPressed();
    EXPECT_EQ(env.disconnects, 1);
    env.alarm.set_ReDialog(true);
    actions->timedOut();
    EXPECT_EQ(env.disconnects, 1) << "automatic extension: a time-out only closes";
    env.alarm.set_ReDialog(false);
    actions->timedOut();
    EXPECT_EQ(env.disconnects, 2);
}

// retFlag 0 asks for the elapsed time and 1 for the remaining time; h, m and s set the clock
// before the query.
struct RemainingCase {
    const char* name;
    int retFlag;
    int h, m, s;
    const char* text;
};

class AlarmText : public ::testing::TestWithParam<RemainingCase> {};

// With the default 30 minutes from 20:00, the remaining time at 20:10:05 is 19:55. Once the end
// has passed, the remaining time stays at zero while the elapsed time keeps counting.
TEST_P(AlarmText, ShowsTheRemainingOrTheElapsedTime)
{
    const RemainingCase& c = GetParam();
    AlarmEnv env;
    env.connectAt(20, 0);
    env.setTime(c.h, c.m, c.s);
    EXPECT_EQ(env.alarm.ChkQuery(c.retFlag), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    c_ConnTimeClose, AlarmText,
    ::testing::Values(RemainingCase{"Elapsed", 0, 20, 10, 5, "0000:10:05"},
                      RemainingCase{"Remaining", 1, 20, 10, 5, "0000:19:55"},
                      RemainingCase{"RemainingAtStart", 1, 20, 0, 0, "0000:30:00"},
                      RemainingCase{"MissedSecondRemaining", 1, 20, 30, 1, "0000:00:00"},
                      RemainingCase{"LongPastRemaining", 1, 23, 0, 0, "0000:00:00"},
                      RemainingCase{"MissedSecondElapsed", 0, 20, 30, 1, "0000:30:01"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(c_ConnTimeClose, AMissedAlarmSecondRaisesNothingInThatConnection)
{
    AlarmEnv env;
    env.connectAt(20, 0);
    env.pollUntil(AccountingEnv::at(20, 29, 59));
    // The jump skips 20:30:00, so the alarm never fires in this connection, and the remaining time
    // stays at zero for the next hour.
    env.setTime(20, 30, 1);
    EXPECT_EQ(env.pollUntil(AccountingEnv::at(21, 30), 1), "0000:00:00");
    EXPECT_TRUE(env.popups.shown.isEmpty());
}

TEST(c_ConnTimeClose, AfterFiringTheTextShowsTheElapsedTimeEvenWhenTheRemainingIsAsked)
{
    AlarmEnv env;
    env.connectAt(20, 0);
    // The alarm fires at 20:30. After that, a request for the remaining time returns the elapsed
    // 31 minutes.
    env.pollUntil(AccountingEnv::at(20, 30), 1);
    env.setTime(20, 31);
    EXPECT_EQ(env.alarm.ChkQuery(1), "0000:31:00");
}

TEST(c_ConnTimeClose, TwoPollsInTheAlarmSecondRaiseOneNotice)
{
    // Two queries within the alarm second raise one popup, with or without automatic extension.
    for (const bool repeat : {false, true}) {
        AlarmEnv env;
        env.alarm.set_ReDialog(repeat);
        env.connectAt(20, 0);
        env.setTime(20, 30);
        env.alarm.ChkQuery(0);
        env.alarm.ChkQuery(0);
        EXPECT_EQ(env.popups.shown.size(), 1) << "automatic extension " << repeat;
    }
}

TEST(c_ConnTimeClose, NoticeOnlyShowsTheFirstTextForFiveSecondsOnce)
{
    AlarmEnv env;
    env.connectAt(20, 0);
    // With the default DialogOptions and no repetition, an hour of polling after the alarm still
    // shows only the one 5-second notice, with no question and no hang-up.
    env.pollUntil(AccountingEnv::at(21, 30));
    ASSERT_EQ(env.popups.shown.size(), 1);
    EXPECT_FALSE(env.popups.shown[0].alarmDialog);
    EXPECT_EQ(env.popups.shown[0].text, "設定時間：30分が経過しました！");
    EXPECT_EQ(env.popups.shown[0].timeOutSec, 5);
    EXPECT_EQ(env.disconnects, 0);
}

TEST(c_ConnTimeClose, ForcedDisconnectHangsUpFirstThenSaysSo)
{
    AlarmEnv env;
    env.alarm.set_DialogOptions(c_ConnTimeClose::ForceDisconnect);
    // Unit 0 is hours: two hours from 10:00 is due at 12:00. The events show the hang-up at
    // 12:00:00 before the popup.
    env.alarm.ChangeEndInterval(0, 2);
    env.connectAt(10, 0);
    env.pollUntil(AccountingEnv::at(12, 0, 5));
    EXPECT_EQ(env.events,
              QStringList({"disconnect 12:00:00",
                           "popup 設定時間：2時間が経過しました！\r\n強制切断されました。"}));
    EXPECT_EQ(env.popups.shown[0].timeOutSec, 5);
}

TEST(c_ConnTimeClose, AnUnknownActionDoesNothing)
{
    AlarmEnv env;
    // 5 is not one of the known DialogOptions values, so reaching the alarm neither shows a popup
    // nor hangs up.
    env.alarm.set_DialogOptions(5);
    env.connectAt(20, 0);
    env.pollUntil(AccountingEnv::at(20, 30, 1));
    EXPECT_TRUE(env.events.isEmpty());
}

// Automatic extension from a connection at 20:00: the first notice after the
// alarm interval, then one every extension interval (the full interval when
// the extension interval is zero), each telling the time it added.
struct Repetition {
    const char* name;
    // unit and value are passed to ChangeEndInterval as they are.
    int unit, value;  // ChangeEndInterval(unit, value)
    // A negative intervalNext keeps the stored extension, which is 10 minutes by default.
    int intervalNext; // < 0: as stored
    DateTime until;
    QStringList times, texts;
};

void PrintTo(const Repetition& r, std::ostream* os)
{
    *os << r.name;
}

class Repeating : public ::testing::TestWithParam<Repetition> {};

TEST_P(Repeating, NoticesComeAtTheirTimesWithTheirTexts)
{
    const Repetition& r = GetParam();
    AlarmEnv env;
    env.alarm.set_ReDialog(true);
    // First row: 30 seconds makes the first notice at 20:00:30, then one every 10 minutes saying
    // "10分". Second row: 5 minutes with an extension of 0 repeats every 5 minutes, and the later
    // texts say "0分", the extension itself.
    if (r.intervalNext >= 0)
        env.alarm.set_IntervalNext(r.intervalNext);
    env.alarm.ChangeEndInterval(r.unit, r.value);
    env.connectAt(20, 0);
    env.pollUntil(r.until);
    EXPECT_EQ(env.popups.times(), r.times);
    EXPECT_EQ(env.popups.texts(), r.texts);
}

INSTANTIATE_TEST_SUITE_P(
    c_ConnTimeClose, Repeating,
    ::testing::Values(
        Repetition{"AfterTheExtensionInterval",
                   2,
                   30,
                   -1,
                   AccountingEnv::at(20, 21, 0),
                   {"2026/01/05 20:00:30", "2026/01/05 20:10:30", "2026/01/05 20:20:30"},
                   {"設定時間：30秒が経過しました！", "設定時間：10分が経過しました！",
                    "設定時間：10分が経過しました！"}},
        Repetition{"AtTheFullIntervalWhenTheExtensionIntervalIsZero",
                   1,
                   5,
                   0,
                   AccountingEnv::at(20, 16, 0),
                   {"2026/01/05 20:05:00", "2026/01/05 20:10:00", "2026/01/05 20:15:00"},
                   {"設定時間：5分が経過しました！", "設定時間：0分が経過しました！",
                    "設定時間：0分が経過しました！"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(c_ConnTimeClose, TheNextConnectionsFirstNoticeUsesTheLongTextAgain)
{
    AlarmEnv env;
    env.alarm.set_ReDialog(true);
    env.alarm.ChangeEndInterval(2, 20);
    env.connectAt(20, 0);
    env.pollUntil(AccountingEnv::at(20, 10, 20));
    // TerminateQuery ends the first connection, so the next connection's first notice again names
    // the 20-second alarm and not the 10-minute extension.
    env.alarm.TerminateQuery();
    env.connectAt(21, 0);
    env.pollUntil(AccountingEnv::at(21, 0, 20));
    EXPECT_EQ(env.popups.texts(),
              QStringList({"設定時間：20秒が経過しました！", "設定時間：10分が経過しました！",
                           "設定時間：20秒が経過しました！"}));
}

TEST(c_ConnTimeClose, NightBandSilenceUsesUpTheAlarm)
{
    AlarmEnv env;
    env.alarm.set_ConTimeupInfoTELEHOonoff(true);
    // Due at 23:15, which falls in c_CostTEL's default night band, the alarm is silenced and
    // spent. The poll up to 8:30 a day later shows nothing.
    env.connectAt(22, 45);
    env.pollUntil(AccountingEnv::at(23, 30));
    EXPECT_TRUE(env.popups.shown.isEmpty());
    env.pollUntil(AccountingEnv::at(8, 30, 0, 1));
    EXPECT_TRUE(env.popups.shown.isEmpty()) << "it does not come back in that connection";
}

TEST(c_ConnTimeClose, NightBandSilenceWithRepetitionSpeaksAgainAfterTheBand)
{
    AlarmEnv env;
    env.alarm.set_ConTimeupInfoTELEHOonoff(true);
    env.alarm.set_ReDialog(true);
    // The three alarms inside the band raise nothing. The one at 8:00 is the first notice shown,
    // so it carries the 30-minute text.
    env.connectAt(7, 0); // due 7:30, 7:40, 7:50 in the band, then 8:00 outside it
    env.pollUntil(AccountingEnv::at(8, 5));
    EXPECT_EQ(env.popups.times(), QStringList({"2026/01/05 08:00:00"}));
    EXPECT_EQ(env.popups.texts(), QStringList({"設定時間：30分が経過しました！"}))
        << "the silenced alarms raised no notice, so this is the first";
}

// flag and value go to ChangeEndInterval; unit and bounded are the ArIvStr and ArIvValue expected
// afterwards.
struct BoundCase {
    const char* name;
    int h, m, s;
    int flag;
    double value;
    const char* unit;
    double bounded;
};

class ChangeEndIntervalBound : public ::testing::TestWithParam<BoundCase> {};

// Rows: 25 hours is cut to 24, and 1e9 seconds or 1e300 hours becomes 24 hours. 1441 minutes is
// kept at 10:00:00 but becomes 24 hours at 10:59:30. A negative value turns the alarm off as 0
// minutes, and unknown unit 7 keeps the old unit with the value 45.
TEST_P(ChangeEndIntervalBound, KeepsTheIntervalWithinADay)
{
    const BoundCase& c = GetParam();
    AlarmEnv env;
    env.setTime(c.h, c.m, c.s);
    env.alarm.ChangeEndInterval(c.flag, c.value);
    EXPECT_EQ(env.alarm.ArIvStr(), c.unit);
    EXPECT_EQ(env.alarm.ArIvValue(), c.bounded);
    EXPECT_EQ(env.alarm.ChkStart(), env.clock.now()) << "re-armed from now";
}

INSTANTIATE_TEST_SUITE_P(
    c_ConnTimeClose, ChangeEndIntervalBound,
    ::testing::Values(BoundCase{"TwentyFiveHours", 10, 0, 0, 0, 25, "h", 24},
                      BoundCase{"TwentyFourHours", 10, 59, 30, 0, 24, "h", 24},
                      BoundCase{"DayAndAMinuteOnTheHour", 10, 0, 0, 1, 1441, "n", 1441},
                      BoundCase{"DayAndAMinuteLateInTheHour", 10, 59, 30, 1, 1441, "h", 24},
                      BoundCase{"ManySeconds", 10, 0, 0, 2, 1e9, "h", 24},
                      BoundCase{"Huge", 10, 0, 0, 0, 1e300, "h", 24},
                      BoundCase{"NegativeIsOff", 10, 0, 0, 1, -5, "n", 0},
                      BoundCase{"UnknownUnitKeepsTheOld", 10, 0, 0, 7, 45, "n", 45}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(c_ConnTimeClose, AnAlarmSwitchedOffGivesNoTextAndNeverFires)
{
    AlarmEnv env;
    // A negative value switches the alarm off. Even when the remaining time is asked for, ChkQuery
    // then returns an empty text.
    env.alarm.ChangeEndInterval(1, -5);
    env.connectAt(20, 0);
    EXPECT_EQ(env.pollUntil(AccountingEnv::at(21, 0), 1), "");
    EXPECT_TRUE(env.popups.shown.isEmpty());
}

TEST(c_ConnTimeClose, ApplyingTheOptionsDuringAConnectionRestartsFromThatMoment)
{
    AlarmEnv env;
    env.connectAt(20, 0);
    env.pollUntil(AccountingEnv::at(20, 19, 59));
    env.setTime(20, 20);
    // Re-armed at 20:20 with 30 minutes, the alarm skips the first 20:30 alarm and fires at 20:50.
    env.alarm.ChangeEndInterval(1, 30);
    env.pollUntil(AccountingEnv::at(20, 49, 59));
    EXPECT_TRUE(env.popups.shown.isEmpty());
    env.pollUntil(AccountingEnv::at(20, 50));
    EXPECT_EQ(env.popups.times(), QStringList({"2026/01/05 20:50:00"}));
}

TEST(c_ConnTimeClose, AFractionalIntervalIsRoundedToWholeSeconds)
{
    AlarmEnv env;
    // Half a minute ends 30 seconds after connecting, and the notice keeps the 0.5 as it was
    // given.
    env.alarm.ChangeEndInterval(1, 0.5);
    env.connectAt(20, 0);
    EXPECT_EQ(env.alarm.ChkEnd(), AccountingEnv::at(20, 0, 30));
    env.pollUntil(AccountingEnv::at(20, 0, 30));
    EXPECT_EQ(env.popups.texts(), QStringList({"設定時間：0.5分が経過しました！"}));
}

TEST(c_ConnTimeClose, AHangUpThatLetsPollsRunRaisesTheAlarmOnce)
{
    AlarmEnv env;
    int nested = 0;
    // The hang-up callback polls again while the first poll is still running. nested staying 1
    // shows that this inner poll doesn't hang up a second time.
    c_ConnTimeClose alarm(env.store, env.clock, env.tel, env.popups, [&] {
        ++nested;
        alarm.ChkQuery(0); // a poll handled while the line hangs up
    });
    alarm.set_DialogOptions(c_ConnTimeClose::ForceDisconnect);
    env.setTime(20, 0);
    alarm.ChkInitialize(true, false);
    env.setTime(20, 30);
    alarm.ChkQuery(0);
    EXPECT_EQ(nested, 1);
}

// The early disconnect before the night band ends.

TEST(c_ConnTimeClose, NightEndDisconnectsOneMinuteBeforeTheBandEndsAndSaysWhy)
{
    AlarmEnv env;
    env.alarm.set_ConTimeupInfoFORTH(true);
    // The alarm is off, so any hang-up here comes from the night-band rule, which acts at 7:59:00,
    // one minute before c_CostTEL's default band ends at 8:00. Its popup stays up for 20 seconds.
    env.alarm.ChangeEndInterval(1, 0); // the alarm itself is off
    env.connectAt(7, 30);
    env.pollUntil(AccountingEnv::at(7, 58, 59));
    EXPECT_EQ(env.disconnects, 0);
    env.pollUntil(AccountingEnv::at(7, 59, 30));
    EXPECT_EQ(env.events, QStringList({"disconnect 07:59:00",
                                       "popup 深夜時間終了一分前のため\r\n強制切断されました。"}));
    EXPECT_EQ(env.popups.shown[0].timeOutSec, 20);
}

TEST(c_ConnTimeClose, NightEndDisconnectCatchesUpAMissedSecondAndActsOncePerBandEnd)
{
    AlarmEnv env;
    env.alarm.set_ConTimeupInfoFORTH(true);
    env.connectAt(7, 50);
    // The clock skips 7:59:00, but the first poll at 7:59:20 still hangs up.
    env.setTime(7, 59, 20);
    env.pollUntil(AccountingEnv::at(7, 59, 59));
    EXPECT_EQ(env.disconnects, 1);
    // A new connection within the same last minute isn't hung up again for the same band end. The
    // next day's 7:59 is a new band end and hangs up.
    env.connectAt(7, 59, 40); // dialled again within the last minute
    env.pollUntil(AccountingEnv::at(8, 1));
    EXPECT_EQ(env.disconnects, 1);
    env.connectAt(7, 59, 0);
    env.clock.set(AccountingEnv::at(7, 59, 0, 1)); // the next morning
    env.pollUntil(AccountingEnv::at(7, 59, 1, 1));
    EXPECT_EQ(env.disconnects, 2);
}

TEST(c_ConnTimeClose, NightEndDisconnectNeedsTheFlagAndABand)
{
    {
        AlarmEnv env;
        env.connectAt(7, 58);
        env.pollUntil(AccountingEnv::at(8, 1));
        EXPECT_EQ(env.disconnects, 0) << "flag off";
    }
    {
        AlarmEnv env;
        env.alarm.set_ConTimeupInfoFORTH(true);
        // A band that starts and ends at the same hour is empty, so there is no end to act before.
        env.tel.set_cc_TELInMidnightTime(8);
        env.tel.set_cc_TELEndMidnightTime(8);
        env.connectAt(7, 58);
        env.pollUntil(AccountingEnv::at(8, 1));
        EXPECT_EQ(env.disconnects, 0) << "empty band";
    }
}

TEST(c_ConnTimeClose, NightEndDisconnectForABandEndingAtMidnight)
{
    AlarmEnv env;
    // A band ending at 0 makes the cut-off 23:59:00 of the day before.
    env.tel.set_cc_TELInMidnightTime(22);
    env.tel.set_cc_TELEndMidnightTime(0);
    env.alarm.set_ConTimeupInfoFORTH(true);
    env.connectAt(23, 50);
    env.pollUntil(AccountingEnv::at(0, 1, 0, 1));
    EXPECT_EQ(env.events.value(0), "disconnect 23:59:00");
}
