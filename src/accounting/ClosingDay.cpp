#include "accounting/ClosingDay.h"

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
    if (resetDay < 1)
        return std::nullopt;
    const DateTime first = DateTime::fromCivil(year, month, 1);
    if (resetDay <= first.daysInMonth())
        return DateTime::fromCivil(year, month, resetDay);
    return first.addMonths(1);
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
