/*
 * Extrapolates a month-to-date figure linearly over its period, and spreads an allowance over the
 * days left.
 */
#include "history/MonthForecast.h"

#include <algorithm>

namespace MonthForecast {

namespace {
constexpr std::int64_t kHour = 3600;
} // namespace

Projection project(double soFar, DateTime periodStart, DateTime periodEnd, DateTime now)
{
    Projection p;
    p.soFar = soFar;
    p.closing = periodEnd;
    p.daysLeft =
        static_cast<int>(std::max<std::int64_t>(0, periodEnd.dayNumber() - now.dayNumber()));
    // elapsed is at least an hour and length at least elapsed, so the ratio is finite and at least
    // 1: 12 after 6 of 30 days gives 60.
    const std::int64_t elapsed = std::max(kHour, now - periodStart);
    const std::int64_t length = std::max<std::int64_t>(elapsed, periodEnd - periodStart);
    p.atClose = soFar * static_cast<double>(length) / static_cast<double>(elapsed);
    return p;
}

double leftPerDay(double allowance, double used, int daysLeft)
{
    if (used >= allowance)
        return 0;
    return (allowance - used) / std::max(1, daysLeft);
}

} // namespace MonthForecast
