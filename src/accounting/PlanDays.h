#pragma once

#include "accounting/Plan.h"
#include "accounting/RollingWindow.h"
#include "common/DateTime.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// Each plan's bytes per local day, for the rolling limits and the history's
// bars, kept in one file ("plan,day,bytes", one line per plan id and date
// "yyyy/mm/dd"). A tick's bytes go to the day of the tick that read them, so
// a connection across midnight is split there by the counters read on each
// side of it. The file is replaced whole, so a kill leaves the old days or
// the new ones; a file that cannot be read whole is rebuilt from the lines
// that can, and told once, and the counting goes on whatever the file does.
// A missing file is made with the first bytes counted.
class PlanDays {
public:
    // Days kept per plan: today and the days before it, enough for any
    // rolling limit and for a month's bars.
    static constexpr std::int64_t kKeptDays = 62;
    // tell receives each problem with the file, once per run; by default stderr.
    using Tell = std::function<void(const QString& problem)>;

    explicit PlanDays(QString path, Tell tell = {});

    // Reads the file; today drops the days too old to keep.
    void load(DateTime today);
    // The same, touching nothing beside the file: for the readers of the
    // records, which never write.
    void read(DateTime today);
    // Adds bytes to the plan's day of moment.
    void add(std::int32_t planId, DateTime moment, std::uint64_t bytes);
    // The plan was removed: its days go.
    void forget(std::int32_t planId);
    // The plan's days, oldest first; days without bytes may be missing.
    std::span<const DayBytes> days(std::int32_t planId) const;
    // Days have changed since the last save (or the file must be rebuilt).
    bool unsaved() const { return m_unsaved; }
    // Replaces the file when something changed; false when it could not be.
    bool save();

    const QString& path() const { return m_path; }

private:
    bool parse(const QByteArray& data);
    void tell(const QString& problem);
    std::vector<DayBytes>* daysOf(std::int32_t planId);

    QString m_path;
    Tell m_tell;
    std::array<std::vector<DayBytes>, Plan::kMaxPlans> m_days; // by plan id - 1
    bool m_unsaved = false;
    bool m_told = false;
};
