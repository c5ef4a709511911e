#include "accounting/ClosingDay.h"

#include <algorithm>

namespace {
constexpr std::int64_t kDay = 24 * 60 * 60;
} // namespace

namespace ClosingDay {

QString monthKey(DateTime closingDate)
{
    const DateTime before = closingDate.date().addMonths(-1);
    return QString::number(before.year()).rightJustified(4, u'0') +
           QString::number(before.month()).rightJustified(2, u'0');
}

std::optional<DateTime> monthEndDue(DateTime lastCheck, DateTime today)
{
    if (lastCheck.year() == today.year() && lastCheck.month() == today.month())
        return std::nullopt;
    return DateTime::fromCivil(today.year(), today.month(), 1);
}

std::optional<DateTime> resetDateIn(int year, int month, int resetDay)
{
    return resetDateIn(DateTime::fromCivil(year, month, 1), resetDay);
}

std::optional<DateTime> resetDateIn(DateTime first, int resetDay)
{
    if (resetDay < 1)
        return std::nullopt;
    // Whole days from the first: the reset day, or the first of the next month.
    const int days = std::min(resetDay - 1, first.daysInMonth());
    return first.addSeconds(std::int64_t{days} * kDay);
}

std::optional<DateTime> fixedDayDue(DateTime lastCheck, DateTime today, int resetDay)
{
    DateTime month = DateTime::fromCivil(today.year(), today.month(), 1);
    auto reset = resetDateIn(month.year(), month.month(), resetDay);
    if (!reset)
        return std::nullopt;
    if (*reset > today.date()) {
        // Not yet reached this month: the latest is the previous month's, which
        // falls on the first of this month at the latest.
        month = month.addMonths(-1);
        reset = resetDateIn(month.year(), month.month(), resetDay);
    }
    if (*reset <= lastCheck.date())
        return std::nullopt;
    return month;
}

} // namespace ClosingDay
