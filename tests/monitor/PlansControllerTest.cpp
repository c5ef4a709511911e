#include "accounting/PlanCounting.h"
#include "accounting/PlanDays.h"
#include "accounting/PlanText.h"
#include "accounting/c_Volume.h"
#include "history/StatusReport.h"
#include "monitor/ControllerFixture.h"

#include <vector>

namespace {

std::int64_t day(int y, int m, int d)
{
    return DateTime::fromCivil(y, m, d).dayNumber();
}

struct DayFigure {
    std::int64_t day;
    std::uint64_t bytes;
    bool operator==(const DayFigure&) const = default;
};

// Three entries: "ポケット" draws from the first plan, as an entry not named
// does; "スマホ" from plan 2 ("スマホ", 20 GB a month at 2980 yen, carried
// over, 1 GB bought at 500 yen); "ホテル" from none.
class PlansController : public ControllerFixture {
protected:
    void startWithPlans(const QByteArray& ini = {},
                        DateTime at = DateTime::fromCivil(2026, 12, 12, 12, 0, 0))
    {
        start({QStringLiteral("ポケット"), QStringLiteral("スマホ"), QStringLiteral("ホテル")}, ini,
              at);
        PlanBook& book = md->plans();
        Plan phone;
        phone.id = 2;
        phone.name = QStringLiteral("スマホ");
        phone.allowance = 20'000'000'000;
        phone.fixedYen = 2980;
        phone.carryOver = true;
        phone.bought = {{1'000'000'000, 500}};
        book.plans.push_back(phone);
        book.entryPlan.insert(QStringLiteral("スマホ"), 1);
        book.entryPlan.insert(QStringLiteral("ホテル"), PlanBook::kNoPlan);
        md->plansChanged();
    }
    // A connection of entry whose counters read each of readings at a tick.
    void running(DialUpHandle h, const QString& entry, const std::vector<LinkCounters>& readings)
    {
        connect(h, entry);
        for (const LinkCounters& r : readings) {
            fake.dialUp.setCounters(h, r);
            tick();
        }
    }
    void ended(DialUpHandle h)
    {
        fake.dialUp.drop(h);
        tick();
    }
    void connection(DialUpHandle h, const QString& entry, const std::vector<LinkCounters>& readings)
    {
        running(h, entry, readings);
        ended(h);
    }
    std::vector<DayFigure> days(int id) const
    {
        std::vector<DayFigure> out;
        for (const DayBytes& d : md->Days->days(id))
            out.push_back({d.day, d.bytes});
        return out;
    }
};

} // namespace

// ポケット moves 5 MB down and 1 MB up, スマホ 3 MB and 0.5 MB, ホテル 7 MB:
// the first plan's month holds 6 MB, plan 2's 3.5 MB, and ホテル's bytes are
// in no plan, though its connection still knows them.
TEST_F(PlansController, EachEntrysBytesGoToThePlanItDrawsFrom)
{
    startWithPlans();
    connection(7, QStringLiteral("ポケット"),
               {{1000, 100, 3}, {2'001'000, 500'100, 3}, {5'001'000, 1'000'100, 3}});
    EXPECT_EQ(md->Volume->MonthBytes(), 6'000'000u);
    EXPECT_EQ(md->PlanCount->used(1), 0u);

    running(8, QStringLiteral("スマホ"), {{0, 0, 4}, {2'000'000, 500'000, 4}});
    EXPECT_EQ(md->PlanCount->running(), 1);
    EXPECT_EQ(md->Volume->MonthBytes(), 6'000'000u) << "the running connection is plan 2's";
    fake.dialUp.setCounters(8, LinkCounters{3'000'000, 500'000, 4});
    tick();
    ended(8);
    EXPECT_EQ(md->PlanCount->running(), PlanBook::kNoPlan);
    EXPECT_EQ(md->Volume->RecvPrev(), 3'000'000u) << "the connection's own bytes, for its record";
    EXPECT_EQ(md->Volume->MonthBytes(), 6'000'000u);
    EXPECT_EQ(md->PlanCount->month(1)->received(), 3'000'000u);
    EXPECT_EQ(md->PlanCount->month(1)->sent(), 500'000u);

    connection(9, QStringLiteral("ホテル"), {{0, 0, 5}, {7'000'000, 0, 5}});
    EXPECT_EQ(md->Volume->RecvPrev(), 7'000'000u);
    EXPECT_EQ(md->Volume->MonthBytes(), 6'000'000u);
    EXPECT_EQ(md->PlanCount->used(1), 3'500'000u);

    EXPECT_EQ(days(1), (std::vector<DayFigure>{{day(2026, 12, 12), 6'000'000}}));
    EXPECT_EQ(days(2), (std::vector<DayFigure>{{day(2026, 12, 12), 3'500'000}}));
    EXPECT_TRUE(fake.messageBox.shown.empty());
}

// スマホ's connection moves 3 MB down and 0.5 MB up on 12 December. The plan
// has 20 GB, 1.2 GB carried over and 1 GB bought: 22.2 GB in effect, of which
// 22.1965 GB are left over 20 days, 1.11 GB a day; the carry-over is used
// first (1.1965 GB left of it). Its rolling limit of 1 GB in 3 days has
// 996.5 MB left, and today's 3.5 MB leave it at midnight before 12/15.
// ホテル draws from no plan; ポケット's tip stays the single plan's.
TEST_F(PlansController, TheTipShowsThePlanOfTheEntryInUse)
{
    startWithPlans();
    Plan& phone = md->plans().plans[1];
    phone.carried = 1'200'000'000;
    phone.rolling.limit = 1'000'000'000;
    phone.rolling.days = 3;
    running(8, QStringLiteral("スマホ"), {{0, 0, 4}, {3'000'000, 500'000, 4}});
    // The tray keeps 63 characters of a tip: the window's words go past them.
    EXPECT_EQ(tip().mid(10),
              QStringLiteral(" ↓3.0 MB ↑0.5 MB スマホ 3.5 MB (0%) 1日1.11 GB 繰越 1.20 GB"));
    EXPECT_EQ(
        PlanText::rolling(md->PlanCount->reading(1, fake.clock.now()).window, fake.clock.now()),
        QStringLiteral("あと 996.5 MB · 12/15 0:00 に 3.5 MB 空く"));
    ended(8);
    running(9, QStringLiteral("ホテル"), {{0, 0, 5}, {7'000'000, 0, 5}});
    EXPECT_EQ(tip().mid(10), QStringLiteral(" ↓7.0 MB ↑0.0 MB プランなし"));
    ended(9);
    running(7, QStringLiteral("ポケット"), {{0, 0, 3}, {2'000'000, 0, 3}});
    EXPECT_EQ(tip().mid(10), QStringLiteral(" ↓2.0 MB ↑0.0 MB プラン1 2.0 MB"));
    EXPECT_TRUE(popups().texts().isEmpty());
}

// The status has each plan as the tip shows it: ポケット's 6 MB in the
// first plan (no allowance), スマホ's 3.5 MB of 21 GB in effect (20 GB and
// 1 GB bought), 20.9965 GB left over 20 days; the top-level fields stay the
// first plan's.
TEST_F(PlansController, TheStatusHasEveryPlan)
{
    startWithPlans();
    connection(7, QStringLiteral("ポケット"), {{0, 0, 3}, {5'000'000, 1'000'000, 3}});
    connection(8, QStringLiteral("スマホ"), {{0, 0, 4}, {3'000'000, 500'000, 4}});
    const StatusReport r = afx->statusReport();
    EXPECT_EQ(r.monthReceivedBytes, 5'000'000u);
    EXPECT_FALSE(r.allowanceBytes);
    ASSERT_EQ(r.plans.size(), 2u);
    EXPECT_EQ(r.plans[0].name, QStringLiteral("プラン1"));
    EXPECT_EQ(r.plans[0].usedBytes, 6'000'000u);
    EXPECT_FALSE(r.plans[0].allowanceBytes);
    const StatusReport::PlanStatus& phone = r.plans[1];
    EXPECT_EQ(phone.name, QStringLiteral("スマホ"));
    EXPECT_FALSE(phone.prepaid);
    EXPECT_EQ(phone.usedBytes, 3'500'000u);
    EXPECT_EQ(phone.allowanceBytes, 21'000'000'000u);
    EXPECT_EQ(phone.boughtBytes, 1'000'000'000u);
    EXPECT_EQ(phone.leftBytes, 20'996'500'000u);
    EXPECT_EQ(phone.leftPerDayBytes, 1'049'825'000u);
    EXPECT_FALSE(phone.windowLimitBytes);
    EXPECT_FALSE(phone.prepaidLastDay);
}

// スマホ's alarm is its own: 80 % of its 21 GB in effect (20 GB and 1 GB
// bought) is 16.8 GB, told with the plan's name once the tick reads it, and
// marked in plan 2's month, not in the first plan.
TEST_F(PlansController, ALaterPlansAlarmIsToldByTheTick)
{
    startWithPlans();
    running(8, QStringLiteral("スマホ"), {{0, 0, 4}, {16'799'999'999, 0, 4}});
    EXPECT_TRUE(popups().texts().isEmpty());
    fake.dialUp.setCounters(8, LinkCounters{16'800'000'000, 0, 4});
    tick();
    EXPECT_EQ(popups().texts(), QStringList({"スマホ：通信量が上限の80%に達しました！"}));
    EXPECT_EQ(md->PlanCount->month(1)->raised(0), "2026/12/01");
    ended(8);
    tick();
    EXPECT_EQ(popups().texts().size(), 1);
}

// A スマホ connection over midnight: 1000 bytes read at 23:59:59.5 are the
// 12th's, the 500 more read at the first tick of the 13th are the 13th's.
TEST_F(PlansController, AConnectionOverMidnightIsSplitByTheTicksAroundIt)
{
    startWithPlans({}, DateTime::fromCivil(2026, 12, 12, 23, 59, 58));
    connect(8, QStringLiteral("スマホ"));
    fake.dialUp.setCounters(8, LinkCounters{0, 0, 4});
    tick(); // 23:59:58.5, the base
    fake.dialUp.setCounters(8, LinkCounters{600, 0, 4});
    tick(); // 23:59:59.0
    fake.dialUp.setCounters(8, LinkCounters{1000, 0, 4});
    tick(); // 23:59:59.5
    fake.dialUp.setCounters(8, LinkCounters{1500, 0, 4});
    tick(); // 00:00:00.0
    EXPECT_EQ(days(2),
              (std::vector<DayFigure>{{day(2026, 12, 12), 1000}, {day(2026, 12, 13), 500}}));
    EXPECT_EQ(md->PlanCount->used(1), 1500u);
}

// Plan 2 last counted on 30 November with 4.2 GB; started on 13 December:
// its November closes under its own keys at 2980 + 500 = 3480 yen, the
// unused 20 - 4.2 = 15.8 GB is carried into December and the data bought is
// gone; the first plan's month is left as it was.
TEST_F(PlansController, ALaterPlansMissedClosingWritesItsOwnKeys)
{
    startWithPlans("[FOPT]\r\nMnthLog=True\r\n[CLOG]\r\nODate=2026/12/13\r\n"
                   "[CVOL]\r\nRecord=False\r\nSince=2026/12/01\r\nODate=2026/12/13\r\n"
                   "RecvMonth=1000\r\n"
                   "[CVOL2]\r\nRecvMonth=4000000000\r\nSentMonth=200000000\r\n"
                   "Since=2026/11/01\r\nODate=2026/11/30\r\n",
                   DateTime::fromCivil(2026, 12, 13, 9, 0, 0));
    for (int i = 0; i < 4; ++i)
        tick();
    EXPECT_EQ(fake.profile.read("/app/MnLog.ini", "202611", "受信バイト数2", {}), "4000000000");
    EXPECT_EQ(fake.profile.read("/app/MnLog.ini", "202611", "送信バイト数2", {}), "200000000");
    EXPECT_EQ(fake.profile.read("/app/MnLog.ini", "202611", "プラン名2", {}), "スマホ");
    EXPECT_EQ(fake.profile.read("/app/MnLog.ini", "202611", "通信量料金2", {}), "3480");
    EXPECT_EQ(fake.profile.read("/app/MnLog.ini", "202611", "受信バイト数", "<none>"), "<none>");
    EXPECT_EQ(md->PlanCount->used(1), 0u);
    EXPECT_EQ(md->PlanCount->since(1), DateTime::fromCivil(2026, 12, 1));
    EXPECT_EQ(md->Volume->MonthBytes(), 1000u);
    EXPECT_EQ(md->plans().plans[1].carried, 15'800'000'000u);
    EXPECT_TRUE(md->plans().plans[1].bought.empty());
    md->ReleaseAll();
    EXPECT_EQ(fake.profile.read("/app/tsDef.ini", "CVPLAN2", "Carried", {}), "15800000000");
    EXPECT_EQ(fake.profile.read("/app/tsDef.ini", "CVPLAN2", "Bought", "<none>"), "<none>");
    EXPECT_EQ(fake.profile.read("/app/tsDef.ini", "CVOL2", "ODate", {}), "2026/12/13");
    EXPECT_EQ(fake.profile.read("/app/tsDef.ini", "CVOL2", "RecvMonth", {}), "0");
}

// The first plan made prepaid (from 20 November for 30 days): the month end
// passed since the last run closes nothing, and its bytes stay its span's.
TEST_F(PlansController, AFirstPlanMadePrepaidIsNotClosedAtTheMonthEnd)
{
    startWithPlans("[FOPT]\r\nMnthLog=True\r\n[CLOG]\r\nODate=2026/12/13\r\n"
                   "[CVPLAN]\r\nAllowMB=3000\r\nShape=1\r\nStart=2026/11/20\r\nDays=30\r\n"
                   "[CVOL]\r\nSince=2026/11/01\r\nODate=2026/11/30\r\nRecvMonth=2000\r\n",
                   DateTime::fromCivil(2026, 12, 13, 9, 0, 0));
    for (int i = 0; i < 4; ++i)
        tick();
    EXPECT_EQ(md->Volume->MonthBytes(), 2000u);
    EXPECT_EQ(fake.profile.read("/app/MnLog.ini", "202611", "受信バイト数", "<none>"), "<none>");
}

// スマホ (plan 2) moves 3.5 MB and is removed; a plan added later under the
// number 2 starts from no bytes and no days, not from the removed plan's.
TEST_F(PlansController, ARemovedPlansMonthAndDaysGoWithIt)
{
    startWithPlans();
    connection(8, QStringLiteral("スマホ"), {{0, 0, 4}, {3'000'000, 500'000, 4}});
    ASSERT_EQ(md->PlanCount->used(1), 3'500'000u);
    PlanBook& book = md->plans();
    book.plans.pop_back();
    book.entryPlan.insert(QStringLiteral("スマホ"), PlanBook::kNoPlan);
    md->plansChanged();
    EXPECT_TRUE(days(2).empty());

    Plan hotel;
    hotel.id = 2;
    hotel.name = QStringLiteral("ホテル");
    book.plans.push_back(hotel);
    md->plansChanged();
    EXPECT_EQ(md->PlanCount->used(1), 0u);
    EXPECT_TRUE(days(2).empty());
    md->Store->FlushIni();
    EXPECT_EQ(md->Store->GetIniString(QStringLiteral("CVOL2"), QStringLiteral("RecvMonth"), {}),
              "0");
}
