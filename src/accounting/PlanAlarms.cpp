/*
 * Keeps one Watch per plan in the book and, on each tick, looks at a plan again only when its
 * bytes or its day have changed. A look raises notices for a newly reached price step, a
 * rolling-window threshold newly crossed, a prepaid end drawing near, and a connection counted
 * outside a prepaid span. Each later plan (one with a PlanMonth) also gets a c_VolAlarm that reads
 * it through LaterPlan. look refreshes LaterPlan's allowance from PlanFigures before that alarm's
 * Check runs in the same tick. Watches hold plan indices, so bookChanged must run whenever the
 * book's plan list changes.
 */
#include "accounting/PlanAlarms.h"

#include "accounting/InfoPopups.h"
#include "accounting/PlanCounting.h"
#include "accounting/PlanDays.h"
#include "accounting/RollingWindow.h"
#include "accounting/VolAlarmPlan.h"
#include "accounting/c_VolAlarm.h"

#include <array>

namespace {

// Puts the plan's name and a full-width colon before the text, so notices of several plans can be
// told apart; an unnamed plan gets the bare text.
QString named(const Plan& plan, const QString& text)
{
    return plan.name.isEmpty() ? text : plan.name + QStringLiteral("：") + text;
}

} // namespace

// A later plan as its volume alarm sees it: the allowance in effect, set at
// each look, and the marks kept in the plan's month.
class PlanAlarms::LaterPlan final : public VolAlarmPlan {
public:
    LaterPlan(const PlanBook& book, std::size_t index, PlanMonth& month)
        : m_book(book), m_index(index), m_month(month)
    {
    }
    // Returns what look last stored; check runs look before calling the alarm's Check whenever the
    // bytes or the day changed.
    std::uint64_t alarmAllowance() const override { return allowance; }
    std::int32_t alarmPercent(int i) const override
    {
        return plan().alarmPercent[static_cast<std::size_t>(i)];
    }
    std::int32_t alarmAction() const override { return plan().action; }
    bool alarmQuietAtNight() const override { return plan().quietAtNight; }
    QString raised(int i) const override { return m_month.raised(i); }
    void setRaised(int i, const QString& since) override { m_month.setRaised(i, since); }
    QString alarmName() const override { return plan().name; }

    std::uint64_t allowance = 0;

private:
    // The plan is fetched by index on every call, so the alarm reads the plan's current settings.
    // The index holds only until the book's plans change, which is why bookChanged rebuilds every
    // watch.
    const Plan& plan() const { return m_book.plans[m_index]; }

    const PlanBook& m_book;
    std::size_t m_index;
    PlanMonth& m_month;
};

// State kept between looks: the bytes and day last seen, the step last told, which rolling
// thresholds are reached now, whether the prepaid end is near, and the day an outside-span
// connection was last told (-1: never). The first look never notices a step, so the initial -1 is
// only a baseline.
struct PlanAlarms::Watch {
    std::unique_ptr<LaterPlan> later;
    std::unique_ptr<c_VolAlarm> alarm;
    bool looked = false;
    std::uint64_t used = 0;
    std::int64_t day = 0;
    std::int32_t step = -1;
    std::array<bool, 2> rollingReached{};
    bool endNear = false;
    std::int64_t outsideToldDay = -1;
};

PlanAlarms::PlanAlarms(PlanBook& book, PlanCounting& counting, const PlanDays& days, c_CostTEL& tel,
                       InfoPopups& popups, std::function<void()> disconnectAll)
    : m_book(book), m_counting(counting), m_days(days), m_tel(tel), m_popups(popups),
      m_disconnectAll(std::move(disconnectAll))
{
    bookChanged();
}

PlanAlarms::~PlanAlarms() = default;

void PlanAlarms::bookChanged()
{
    // Dropping every watch resets all marks; each plan's step baseline is then taken afresh on its
    // next look, without a notice.
    m_watches.clear();
    for (std::size_t i = 0; i < m_book.plans.size(); ++i) {
        auto watch = std::make_unique<Watch>();
        // The first plan's allowance alarm is the single plan's, on c_CostVOL.
        if (PlanMonth* month = m_counting.month(static_cast<int>(i))) {
            watch->later = std::make_unique<LaterPlan>(m_book, i, *month);
            watch->alarm =
                std::make_unique<c_VolAlarm>(*watch->later, m_tel, m_popups, m_disconnectAll);
        }
        m_watches.push_back(std::move(watch));
    }
}

void PlanAlarms::check(DateTime now, bool connected)
{
    for (std::size_t i = 0; i < m_watches.size(); ++i) {
        Watch& watch = *m_watches[i];
        const int index = static_cast<int>(i);
        const std::uint64_t used = m_counting.used(index);
        // Example: used stays at 500 MB on the same day, so there is no look. One more byte, or
        // midnight passing, brings a look. The alarm's Check runs on every tick either way.
        if (!watch.looked || used != watch.used || now.dayNumber() != watch.day) {
            watch.used = used;
            watch.day = now.dayNumber();
            look(i, watch, now);
        }
        if (watch.alarm)
            watch.alarm->Check(used, m_counting.since(index), connected);
    }
}

void PlanAlarms::look(std::size_t index, Watch& watch, DateTime now)
{
    const Plan& plan = m_book.plans[index];
    const PlanFigures figures = PlanFigures::evaluate(plan, watch.used, now);
    if (watch.later)
        watch.later->allowance = figures.allowance;
    // A step reached since the last look; those of before the start are not told again.
    if (watch.looked && figures.step > watch.step)
        notice(stepText(plan, figures));
    watch.step = figures.step;
    watch.looked = true;

    if (plan.rolling.limit > 0) {
        const RollingWindow window =
            RollingWindow::evaluate(plan.rolling, m_days.days(plan.id), now);
        std::int32_t highest = 0;
        for (std::size_t t = 0; t < watch.rollingReached.size(); ++t) {
            const std::int32_t percent = plan.rolling.alarmPercent[t];
            // As the window eases below a threshold, it can be told again.
            const bool reached = percent > 0 && window.sharePercent.value_or(0) >= percent;
            // Only thresholds newly crossed count, and of those only the highest is told: crossing
            // 80 and 100 in one look gives a single 100% notice. A window with no share counts as
            // 0%.
            if (reached && !watch.rollingReached[t])
                highest = std::max(highest, percent);
            watch.rollingReached[t] = reached;
        }
        if (highest > 0)
            notice(rollingText(plan, highest));
    }

    if (plan.shape != Plan::Shape::Prepaid)
        return;
    // A prepaid plan is near its end inside its span with 1 to kPrepaidWarnDays days left. The
    // notice comes once, on becoming near. endNear is cleared on leaving that state, so a later
    // approach is told again.
    const bool near =
        !figures.outside && figures.daysLeft > 0 && figures.daysLeft <= kPrepaidWarnDays;
    if (near && !watch.endNear)
        notice(prepaidEndText(plan, figures));
    watch.endNear = near;
    // Told only for the plan the running connection draws from, and at most once a day per plan,
    // since outsideToldDay holds the day of the last notice.
    if (figures.outside && m_counting.running() == static_cast<int>(index) &&
        watch.outsideToldDay != watch.day) {
        watch.outsideToldDay = watch.day;
        notice(outsideText(plan));
    }
}

void PlanAlarms::notice(const QString& text)
{
    m_popups.showNotice(text, kNoticeSeconds);
}

QString PlanAlarms::rollingText(const Plan& plan, std::int32_t percent)
{
    return named(plan, QStringLiteral("直近%1日間の通信量が上限の%2%に達しました！")
                           .arg(plan.rolling.days)
                           .arg(percent));
}

QString PlanAlarms::stepText(const Plan& plan, const PlanFigures& figures)
{
    // figures.step is zero-based, so step 0 is shown as row 1.
    const QString reached = QStringLiteral("料金が%1段目の%2円になりました。")
                                .arg(figures.step + 1)
                                .arg(figures.stepYen);
    // With no next step's price, the last row has been reached.
    const QString next = figures.nextStepYen
                             ? QStringLiteral("次の段は%1円です。").arg(*figures.nextStepYen)
                             : QStringLiteral("この先は速度が制限されます。");
    return named(plan, reached + next);
}

QString PlanAlarms::prepaidEndText(const Plan& plan, const PlanFigures& figures)
{
    // The end is the midnight after the span's last day.
    const DateTime last = figures.periodEnd.addSeconds(-24 * 60 * 60);
    // Example: a periodEnd at midnight starting 1 May gives a last day of 30 April, shown as 4/30.
    return named(plan, QStringLiteral("プランの期限まであと%1日です（%2/%3まで）。")
                           .arg(figures.daysLeft)
                           .arg(last.month())
                           .arg(last.day()));
}

QString PlanAlarms::outsideText(const Plan& plan)
{
    return named(plan, QStringLiteral("プランの期間外の通信です。"));
}
