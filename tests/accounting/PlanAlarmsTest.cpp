#include "accounting/PlanAlarms.h"
#include "AccountingEnv.h"
#include "accounting/PlanCounting.h"
#include "accounting/PlanDays.h"
#include "accounting/c_CostTEL.h"
#include "accounting/c_CostVOL.h"
#include "accounting/c_Volume.h"
#include "core/AppOptions.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr std::uint64_t kMB = 1000 * 1000;
constexpr std::uint64_t kGB = 1000 * kMB;

// Today is Monday 5 January 2026, noon. "ポケット" draws from the first plan,
// "スマホ" from plan 2 (named "スマホ"), as the test shapes them.
struct PlanAlarmsEnv : AccountingEnv {
    PlanAlarmsEnv()
    {
        setTime(12, 0);
        Plan phone;
        phone.id = 2;
        phone.name = QStringLiteral("スマホ");
        book.plans.push_back(phone);
        book.entryPlan.insert(QStringLiteral("スマホ"), 1);
    }
    Plan& phone() { return book.plans[1]; }
    // Made once the plans are shaped.
    void begin()
    {
        counting = std::make_unique<PlanCounting>(book, volume, days, store, profile, clock,
                                                  [](const QString&, int) { return 1; });
        alarms = std::make_unique<PlanAlarms>(book, *counting, days, tel, popups,
                                              [this] { disconnects++; });
    }
    // One connection of entry moving bytes, seen by a tick.
    void move(const QString& entry, std::uint64_t bytes)
    {
        volume.StartCount(LinkCounters{0, 0, 3});
        counting->start(entry);
        volume.QueryCount(LinkCounters{bytes, 0, 3});
        counting->tick(clock.now());
        alarms->check(clock.now(), true);
        volume.EndCount();
        counting->end();
        alarms->check(clock.now(), false);
    }
    void check() { alarms->check(clock.now(), true); }

    QTemporaryDir dir;
    AppOptionsRecord options;
    c_CostTEL tel{store, clock, popups};
    c_Volume volume{store, options, clock, profile, [](const QString&, int) { return 1; }};
    PlanDays days{dir.filePath(QStringLiteral("PlanDays.csv")), [](const QString&) {}};
    PlanBook book;
    std::unique_ptr<PlanCounting> counting;
    std::unique_ptr<PlanAlarms> alarms;
    int disconnects = 0;
};

} // namespace

// 10 GB with 2 GB carried over: the allowance in effect is 12 GB, so 80 % is
// 9.6 GB (9 GB, 90 % of the plan's own 10 GB, is not yet); the plan cuts the
// line, and the mark goes into the plan's month (begun 1 January).
TEST(PlanAlarms, ALaterPlansAlarmMeasuresItsAllowanceInEffectAndActsAsItSays)
{
    PlanAlarmsEnv env;
    env.phone().allowance = 10 * kGB;
    env.phone().carryOver = true;
    env.phone().carried = 2 * kGB;
    env.phone().action = c_CostVOL::ForceDisconnect;
    env.begin();
    env.move(QStringLiteral("スマホ"), 9 * kGB);
    EXPECT_EQ(env.popups.texts(), QStringList());
    env.move(QStringLiteral("スマホ"), 600 * kMB);
    EXPECT_EQ(env.popups.texts(),
              QStringList({"スマホ：通信量が上限の80%に達しました！\r\n強制切断されました。"}));
    EXPECT_EQ(env.disconnects, 1);
    EXPECT_EQ(env.counting->month(1)->raised(0), "2026/01/01");
    EXPECT_EQ(env.volume.MonthBytes(), 0u) << "the first plan's month took none of it";
    for (int i = 0; i < 3; ++i)
        env.check();
    EXPECT_EQ(env.popups.texts().size(), 1) << "told once";
}

// Steps 1 GB 980 yen, 3 GB 1980 yen, 5 GB 2980 yen: the first row is the
// month's from its first byte and is not told; each later row is, with the
// next row's price, and past the last the speed is cut.
TEST(PlanAlarms, EachNewPriceStepIsToldWithWhatTheNextCosts)
{
    PlanAlarmsEnv env;
    env.phone().steps[0] = {1 * kGB, 980};
    env.phone().steps[1] = {3 * kGB, 1980};
    env.phone().steps[2] = {5 * kGB, 2980};
    env.phone().stepCount = 3;
    env.phone().alarmPercent = {0, 0};
    env.begin();
    env.check();
    env.move(QStringLiteral("スマホ"), 900 * kMB);
    EXPECT_EQ(env.popups.texts(), QStringList());
    env.move(QStringLiteral("スマホ"), 600 * kMB); // 1.5 GB
    env.move(QStringLiteral("スマホ"), 1 * kGB);   // 2.5 GB: the same row
    env.move(QStringLiteral("スマホ"), 1 * kGB);   // 3.5 GB
    EXPECT_EQ(
        env.popups.texts(),
        QStringList({"スマホ：料金が2段目の1980円になりました。次の段は2980円です。",
                     "スマホ：料金が3段目の2980円になりました。この先は速度が制限されます。"}));
}

// At most 10 GB in 3 days with today: 1/3 4 GB and 1/4 3 GB, then 0.5 GB
// today is 7.5 GB, 75 %; 0.5 GB more is 8 GB, 80 %, told once; 2.5 GB more
// is 10.5 GB, past 100 %. On 1/6 the 3rd leaves the window (6.5 GB, 65 %),
// and reaching 80 % again is told again. The first plan speaks without a name.
TEST(PlanAlarms, TheRollingLimitHasItsOwnThresholds)
{
    PlanAlarmsEnv env;
    env.book.plans[0].rolling.limit = 10 * kGB;
    env.book.plans[0].rolling.days = 3;
    env.days.add(1, DateTime::fromCivil(2026, 1, 3, 20), 4 * kGB);
    env.days.add(1, DateTime::fromCivil(2026, 1, 4, 20), 3 * kGB);
    env.begin();
    env.move(QStringLiteral("ポケット"), 500 * kMB);
    EXPECT_EQ(env.popups.texts(), QStringList());
    env.move(QStringLiteral("ポケット"), 500 * kMB);
    env.move(QStringLiteral("ポケット"), 100 * kMB);
    const QString k80 = QStringLiteral("直近3日間の通信量が上限の80%に達しました！");
    const QString k100 = QStringLiteral("直近3日間の通信量が上限の100%に達しました！");
    EXPECT_EQ(env.popups.texts(), QStringList({k80}));
    env.move(QStringLiteral("ポケット"), 2400 * kMB);
    EXPECT_EQ(env.popups.texts(), QStringList({k80, k100}));
    env.clock.set(DateTime::fromCivil(2026, 1, 6, 9));
    env.check();
    EXPECT_EQ(env.popups.texts().size(), 2) << "6.5 GB of 10 GB";
    env.move(QStringLiteral("ポケット"), 1500 * kMB);
    EXPECT_EQ(env.popups.texts(), QStringList({k80, k100, k80}));
}

// 3 GB for 7 days from 1 January: the span's last day is 1/7 and it ends at
// midnight before 1/8. On 1/5, 3 days are left (5, 6, 7): told at once, and
// once. A connection on 1/8 is counted and told to be outside the plan, once
// that day.
TEST(PlanAlarms, APrepaidPlansEndIsToldAheadAndWhatComesAfterIsOutside)
{
    PlanAlarmsEnv env;
    env.phone().shape = Plan::Shape::Prepaid;
    env.phone().allowance = 3 * kGB;
    env.phone().start = DateTime::fromCivil(2026, 1, 1);
    env.phone().days = 7;
    env.clock.set(DateTime::fromCivil(2026, 1, 4, 23));
    env.begin();
    env.check();
    EXPECT_EQ(env.popups.texts(), QStringList()) << "4 days left";
    env.clock.set(DateTime::fromCivil(2026, 1, 5, 0, 0, 1));
    env.check();
    env.move(QStringLiteral("スマホ"), 1 * kMB);
    const QString end = QStringLiteral("スマホ：プランの期限まであと3日です（1/7まで）。");
    EXPECT_EQ(env.popups.texts(), QStringList({end}));
    env.clock.set(DateTime::fromCivil(2026, 1, 8, 10));
    env.check();
    EXPECT_EQ(env.popups.texts(), QStringList({end})) << "no connection yet";
    env.move(QStringLiteral("スマホ"), 1 * kMB);
    env.move(QStringLiteral("スマホ"), 1 * kMB);
    const QString outside = QStringLiteral("スマホ：プランの期間外の通信です。");
    EXPECT_EQ(env.popups.texts(), QStringList({end, outside}));
    EXPECT_EQ(env.counting->used(1), 3 * kMB) << "counted all the same";
}
