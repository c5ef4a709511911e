#pragma once

#include "common/DateTime.h"

#include <QString>
#include <optional>

// The calendar arithmetic of the monthly closings. Each month has one closing
// of each kind, which records the totals under the month before it. The due
// tests return the first day of the month whose closing is due. Only the date
// of the arguments counts, not the time of day.
namespace ClosingDay {

// The section of the monthly history for a month's closing: year and month of
// the calendar month before it, "yyyymm".
QString monthKey(DateTime month);

// A month-end closing falls due at the first check in a month other than the
// one of the last check; it is the closing of that month.
std::optional<DateTime> monthEndDue(DateTime lastCheck, DateTime today);

// The day on which a month's fixed-day closing resets: the reset day (the
// configured closing day plus one) of that month, or the first of the next
// month when the month has no such day. Nothing for a reset day below 1.
std::optional<DateTime> resetDateIn(int year, int month, int resetDay);
// The same for the month that begins on first (its first day, midnight).
std::optional<DateTime> resetDateIn(DateTime first, int resetDay);

// A fixed-day closing falls due at the first check on or after a reset date
// that came after the last check, also when the program was not running on
// the reset date itself; the latest such closing is returned.
std::optional<DateTime> fixedDayDue(DateTime lastCheck, DateTime today, int resetDay);

} // namespace ClosingDay
