#pragma once

#include "common/DateTime.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class c_CostTEL;
class c_CostVOL;
class InfoPopups;
class VolAlarmPlan;
struct PlanBook;

// The volume alarm: when the volume month's bytes reach a threshold (a share
// of the plan's allowance), it notifies, asks whether to disconnect, or
// disconnects, as the plan's settings say. Each threshold is raised once per
// volume month, at the first check that sees it reached; a reached threshold
// is marked in the plan, so a restart does not raise it again. With the night
// rule on, a threshold reached in the night band is told when the band ends.
// Each plan has its own; the first plan's reads c_CostVOL.
class c_VolAlarm {
public:
    static constexpr int kNoticeSeconds = 5;
    static constexpr int kDialogSeconds = 12;

    // disconnectAll hangs up every connected line without progress texts.
    // With book, the allowance is the first plan's in effect: with its
    // carry-over and data bought, as the views show it.
    c_VolAlarm(c_CostVOL& plan, c_CostTEL& tel, InfoPopups& popups,
               std::function<void()> disconnectAll, const PlanBook* book = nullptr);
    c_VolAlarm(VolAlarmPlan& plan, c_CostTEL& tel, InfoPopups& popups,
               std::function<void()> disconnectAll);
    ~c_VolAlarm();
    c_VolAlarm(const c_VolAlarm&) = delete;
    c_VolAlarm& operator=(const c_VolAlarm&) = delete;

    // One tick. monthBytes: received and sent bytes of the volume month so
    // far; monthSince: the day the volume month began; connected: a line is
    // up (only then can the alarm ask or disconnect; otherwise it notifies).
    void Check(std::uint64_t monthBytes, DateTime monthSince, bool connected);

    // The text of the last alarm raised, empty before the first.
    QString AlarmText() const { return m_alarmText; }

    static QString alarmText(std::int32_t percent);

private:
    class DialogActions;
    class CostVolPlan;
    // own: the plan view this alarm keeps, when plan is none.
    c_VolAlarm(std::unique_ptr<VolAlarmPlan> own, VolAlarmPlan* plan, c_CostTEL& tel,
               InfoPopups& popups, std::function<void()> disconnectAll);
    void raise(std::int32_t percent, bool connected);

    std::unique_ptr<VolAlarmPlan> m_ownPlan; // the first plan's view of c_CostVOL
    VolAlarmPlan& m_plan;
    c_CostTEL& m_tel;
    InfoPopups& m_popups;
    std::function<void()> m_disconnectAll;
    std::shared_ptr<DialogActions> m_dialogActions; // dialogs hold it weakly

    // What the last check saw; a check that sees the same again, with nothing
    // kept for the end of the night band, has nothing to do.
    struct Seen {
        std::uint64_t bytes = 0;
        DateTime since;
        std::uint64_t allowance = 0;
        std::int32_t percent[2] = {0, 0};
        bool operator==(const Seen&) const = default;
    };
    Seen m_seen;
    bool m_waiting = false; // a threshold reached in the night band is kept
    QString m_sinceText;    // m_seen.since as the plan marks a raised threshold
    QString m_alarmText;
};
