#include "history/BillingPeriod.h"

#include "accounting/ClosingDay.h"

BillingPeriod::BillingPeriod(bool monthEnd, int closeDay)
    : m_resetDay(monthEnd || closeDay < 1 ? 0 : closeDay + 1)
{
}

DateTime BillingPeriod::resetIn(int year, int month) const
{
    if (m_resetDay == 0)
        return DateTime::fromCivil(year, month, 1);
    return *ClosingDay::resetDateIn(year, month, m_resetDay);
}

DateTime BillingPeriod::start(DateTime moment) const
{
    const DateTime day = moment.date();
    DateTime month = DateTime::fromCivil(day.year(), day.month(), 1);
    // A reset day past a month's end falls on the next month's first, so the
    // latest reset on or before the day lies at most two months back.
    for (int i = 0; i < 3; ++i, month = month.addMonths(-1)) {
        const DateTime reset = resetIn(month.year(), month.month());
        if (reset <= day)
            return reset;
    }
    return month;
}

DateTime BillingPeriod::end(DateTime moment) const
{
    const DateTime day = moment.date();
    DateTime month = DateTime::fromCivil(day.year(), day.month(), 1).addMonths(-1);
    for (int i = 0; i < 3; ++i, month = month.addMonths(1)) {
        const DateTime reset = resetIn(month.year(), month.month());
        if (reset > day)
            return reset;
    }
    return month;
}

int BillingPeriod::month(DateTime moment) const
{
    return monthNumber(end(moment).addMonths(-1));
}
