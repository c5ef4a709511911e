#pragma once

#include "common/DateTime.h"

// The billing month that a closing rule cuts out of the calendar: from one
// reset date (the first of the month, or the day after the configured closing
// day) up to the next. Each period carries the name its closing gives it in
// the monthly history: the calendar month before the date that ends it.
class BillingPeriod {
public:
    // monthEnd: the period ends with the calendar month. closeDay: the
    // configured closing day (the reset falls on the day after it); a day
    // below 1 counts as the month end.
    BillingPeriod(bool monthEnd, int closeDay);

    // The first day of the period that holds the moment.
    DateTime start(DateTime moment) const;
    // The first day after that period, the day of its closing.
    DateTime end(DateTime moment) const;
    // yyyymm: the name of the period that holds the moment.
    int month(DateTime moment) const;

    // yyyymm of a date.
    static int monthNumber(DateTime date) { return date.year() * 100 + date.month(); }

private:
    DateTime resetIn(int year, int month) const;
    int m_resetDay = 0; // 0: the first of each month
};
