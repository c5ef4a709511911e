#include "accounting/c_VolAlarm.h"

#include "accounting/AlarmDialogActions.h"
#include "accounting/InfoPopups.h"
#include "accounting/PlanBook.h"
#include "accounting/PlanFigures.h"
#include "accounting/VolAlarmPlan.h"
#include "accounting/c_CostTEL.h"
#include "accounting/c_CostVOL.h"

#include <algorithm>

// The answers of the question. "切断しない", the default, only closes it and
// the line stays up; no answer within the count-down, which the question
// shows, disconnects, as the connection-time alarm's does.
class c_VolAlarm::DialogActions final : public AlarmDialogActions {
public:
    explicit DialogActions(c_VolAlarm& alarm) : m_alarm(alarm) {}
    void disconnectPressed() override { m_alarm.m_disconnectAll(); }
    void extendPressed() override {}
    void timedOut() override { m_alarm.m_disconnectAll(); }

private:
    c_VolAlarm& m_alarm;
};

// The first plan: the single volume plan's settings and marks.
class c_VolAlarm::CostVolPlan final : public VolAlarmPlan {
public:
    CostVolPlan(c_CostVOL& plan, const PlanBook* book) : m_plan(plan), m_book(book) {}
    std::uint64_t alarmAllowance() const override
    {
        // The book's first plan mirrors c_CostVOL's allowance.
        return m_book ? PlanFigures::allowanceInEffect(m_book->plans.front())
                      : static_cast<std::uint64_t>(m_plan.AllowanceBytes());
    }
    std::int32_t alarmPercent(int i) const override { return m_plan.AlarmPercent(i); }
    std::int32_t alarmAction() const override { return m_plan.DialogOptions(); }
    bool alarmQuietAtNight() const override { return m_plan.QuietAtNight(); }
    QString raised(int i) const override { return m_plan.Raised(i); }
    void setRaised(int i, const QString& since) override { m_plan.set_Raised(i, since); }

private:
    c_CostVOL& m_plan;
    const PlanBook* m_book;
};

c_VolAlarm::c_VolAlarm(c_CostVOL& plan, c_CostTEL& tel, InfoPopups& popups,
                       std::function<void()> disconnectAll, const PlanBook* book)
    : c_VolAlarm(std::make_unique<CostVolPlan>(plan, book), nullptr, tel, popups,
                 std::move(disconnectAll))
{
}

c_VolAlarm::c_VolAlarm(VolAlarmPlan& plan, c_CostTEL& tel, InfoPopups& popups,
                       std::function<void()> disconnectAll)
    : c_VolAlarm(nullptr, &plan, tel, popups, std::move(disconnectAll))
{
}

c_VolAlarm::~c_VolAlarm() = default;

c_VolAlarm::c_VolAlarm(std::unique_ptr<VolAlarmPlan> own, VolAlarmPlan* plan, c_CostTEL& tel,
                       InfoPopups& popups, std::function<void()> disconnectAll)
    : m_ownPlan(std::move(own)), m_plan(plan ? *plan : *m_ownPlan), m_tel(tel), m_popups(popups),
      m_disconnectAll(std::move(disconnectAll)),
      m_dialogActions(std::make_shared<DialogActions>(*this))
{
    if (!m_disconnectAll)
        m_disconnectAll = [] {};
}

QString c_VolAlarm::alarmText(std::int32_t percent)
{
    return QStringLiteral("通信量が上限の") + QString::number(percent) +
           QStringLiteral("%に達しました！");
}

void c_VolAlarm::Check(std::uint64_t monthBytes, DateTime monthSince, bool connected)
{
    const std::uint64_t allowance = m_plan.alarmAllowance();
    if (allowance == 0)
        return; // no allowance, no alarm
    const Seen seen{
        monthBytes, monthSince, allowance, {m_plan.alarmPercent(0), m_plan.alarmPercent(1)}};
    if (seen == m_seen && !m_waiting && !m_sinceText.isEmpty())
        return;
    if (monthSince != m_seen.since || m_sinceText.isEmpty())
        m_sinceText = monthSince.toDateText();
    m_seen = seen;
    m_waiting = false;
    // The highest threshold reached and not yet raised this month is told;
    // lower ones reached at the same check go with it.
    std::int32_t highest = 0;
    bool reached[c_CostVOL::kThresholds] = {};
    for (int i = 0; i < c_CostVOL::kThresholds; ++i) {
        const std::int32_t percent = m_plan.alarmPercent(i);
        // The first plan's allowance is whole megabytes, so its hundredth is
        // exact; a later plan's may be told a few bytes early.
        const std::uint64_t threshold = allowance / 100 * static_cast<std::uint64_t>(percent);
        if (percent == 0 || monthBytes < threshold || m_plan.raised(i) == m_sinceText)
            continue;
        reached[i] = true;
        highest = std::max(highest, percent);
    }
    if (highest == 0)
        return;
    if (m_plan.alarmQuietAtNight() && m_tel.IsTELEHOTime(false)) {
        m_waiting = true; // told at the first check after the night band
        return;
    }
    // Marked before the alarm acts: hanging up lets pending events run, and a
    // check made meanwhile must not raise it again.
    for (int i = 0; i < c_CostVOL::kThresholds; ++i) {
        if (reached[i])
            m_plan.setRaised(i, m_sinceText);
    }
    raise(highest, connected);
}

void c_VolAlarm::raise(std::int32_t percent, bool connected)
{
    const QString name = m_plan.alarmName();
    m_alarmText =
        name.isEmpty() ? alarmText(percent) : name + QStringLiteral("：") + alarmText(percent);
    // Without a line there is nothing to ask about or to hang up.
    const std::int32_t action = connected ? m_plan.alarmAction() : c_CostVOL::NoticeOnly;
    switch (action) {
    case c_CostVOL::DialogCanDisconnect:
        m_popups.showLineQuestion(m_alarmText + QStringLiteral("\r\n切断しますか？"),
                                  kDialogSeconds, m_dialogActions);
        break;
    case c_CostVOL::ForceDisconnect:
        m_disconnectAll();
        m_popups.showNotice(m_alarmText + QStringLiteral("\r\n強制切断されました。"),
                            kNoticeSeconds);
        break;
    default:
        m_popups.showNotice(m_alarmText, kNoticeSeconds);
        break;
    }
}
