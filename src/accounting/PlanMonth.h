#pragma once

#include "accounting/Plan.h"
#include "accounting/VolumeClosing.h"
#include "common/DateTime.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

class Clock;
class SettingsStore;

// The volume month of a plan after the first (section CVOL<id>): its
// received and sent bytes, the day it began, the last closing check and the
// alarm's marks of the thresholds raised. The first plan's month is
// c_Volume's; both close through VolumeClosing. The closing day is the
// plan's, kept by the plan itself.
class PlanMonth {
public:
    PlanMonth(SettingsStore& store, ProfileService& profile, Clock& clock,
              VolumeClosing::MsgBox msgBox, std::int32_t planId);
    PlanMonth(const PlanMonth&) = delete;
    PlanMonth& operator=(const PlanMonth&) = delete;

    std::int32_t planId() const { return m_planId; }
    void load(const Plan& plan);
    void save();
    // The plan was removed: its month is emptied.
    void forget();

    // A tick's bytes drawn from the plan.
    void add(std::uint64_t received, std::uint64_t sent);
    std::uint64_t received() const { return m_received; }
    std::uint64_t sent() const { return m_sent; }
    std::uint64_t bytes() const;
    DateTime since() const { return *m_since; }

    // The month start at which the alarm's threshold i was raised, as text.
    const QString& raised(int i) const { return m_raised[static_cast<std::size_t>(i)]; }
    void setRaised(int i, const QString& since) { m_raised[static_cast<std::size_t>(i)] = since; }

    // The closing check: true when it closed the plan's month, which then
    // starts again with the carry-over and without the data bought. A
    // prepaid plan has no closing. record: the monthly history is kept.
    bool close(Plan& plan, bool record, const QString& mnLogPath);

    // What a monthly plan's closing does to the plan, whichever month holds
    // its bytes: the unused allowance carried over (when the plan carries
    // over), and the data bought gone with the month.
    static void renew(Plan& plan, std::uint64_t used);

private:
    static VolumeClosing::Rule rule(const Plan& plan);
    QString section() const;

    SettingsStore& m_store;
    Clock& m_clock;
    VolumeClosing m_closing;
    std::int32_t m_planId;
    std::uint64_t m_received = 0;
    std::uint64_t m_sent = 0;
    std::optional<DateTime> m_since;
    std::optional<DateTime> m_lastCheck;
    std::array<QString, 2> m_raised;
};
