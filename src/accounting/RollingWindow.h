#pragma once

#include "accounting/Plan.h"
#include "common/DateTime.h"

#include <cstdint>
#include <optional>
#include <span>

// A plan's bytes of one local day; day: DateTime::dayNumber() of that date.
struct DayBytes {
    std::int64_t day = 0;
    std::uint64_t bytes = 0;
};

// What a rolling limit ("at most limit in the last N days") makes of the
// bytes per day at a moment. The window the figures show is the one today's
// bytes count in: today and the N - 1 days before it. A limit with today
// judges that window now; a limit without today judges the N days before
// today now, and the window shown at the next midnight. So what is left is
// always what today can still use. Each day leaves the window at the
// midnight N days after it began. Evaluated once a tick; allocates nothing.
struct RollingWindow {
    std::uint64_t limit = 0; // 0: the plan has no rolling limit
    std::uint64_t used = 0;
    std::uint64_t left = 0;
    std::optional<std::int64_t> sharePercent; // of the limit, rounded down
    bool limited = false;                     // the window judged now is past the limit
    // The next midnight at which a day with bytes leaves the window, and its
    // bytes; nothing while the window holds none.
    std::optional<DateTime> eases;
    std::uint64_t frees = 0;

    // days: one entry per local date, oldest first (days without bytes may be missing).
    static RollingWindow evaluate(const Plan::Rolling& rolling, std::span<const DayBytes> days,
                                  DateTime now);
};
