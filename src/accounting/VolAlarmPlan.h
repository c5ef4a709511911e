#pragma once

#include <QString>
#include <cstdint>

// What the volume alarm reads of a plan and marks in it: the allowance, the
// thresholds, the action and the night rule, and for each threshold the
// month (its start, as text) in which it was raised.
class VolAlarmPlan {
public:
    virtual ~VolAlarmPlan() = default;
    // The allowance in bytes; 0: none, and no alarm.
    virtual std::uint64_t alarmAllowance() const = 0;
    virtual std::int32_t alarmPercent(int index) const = 0;
    virtual std::int32_t alarmAction() const = 0;
    virtual bool alarmQuietAtNight() const = 0;
    virtual QString raised(int index) const = 0;
    virtual void setRaised(int index, const QString& monthSince) = 0;
    // The plan's name before the alarm's words; empty for the first plan,
    // whose alarm speaks as the single plan's did.
    virtual QString alarmName() const { return {}; }
};
