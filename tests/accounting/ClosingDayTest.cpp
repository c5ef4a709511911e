/*
 * Checks the three date rules of ClosingDay. monthKey names the month before a date. monthEndDue
 * reports a closing when a check falls in another month than the last one. resetDateIn turns a
 * reset day into a date within a month. fixedDayDue reports at most one closing for the reset
 * dates passed between two checks. Each table case pairs the last check and the current one with
 * the expected answer, and a failure prints the case's dates or its label.
 */
#include "accounting/ClosingDay.h"

#include <gtest/gtest.h>

namespace {

// Midnight of the given day unless an hour is passed; minutes and seconds are always zero.
DateTime day(int y, int m, int d, int h = 0)
{
    return DateTime::fromCivil(y, m, d, h);
}

} // namespace

TEST(ClosingDayTest, MonthKeyIsTheCalendarMonthBefore)
{
    // The key is six digits, year then month, of the month before the date's own; in January the
    // year rolls back too.
    EXPECT_EQ(ClosingDay::monthKey(day(2000, 3, 5, 13)), "200002");
    EXPECT_EQ(ClosingDay::monthKey(day(2000, 1, 10)), "199912");
    EXPECT_EQ(ClosingDay::monthKey(day(2000, 3, 31)), "200002"); // no day 31 in February
    EXPECT_EQ(ClosingDay::monthKey(day(2001, 11, 1)), "200110");
}

TEST(ClosingDayTest, MonthEndFallsDueAtTheFirstCheckInAnotherMonth)
{
    struct Case {
        DateTime last, today;
        bool due;
    } const cases[] = {
        {day(2000, 2, 27), day(2000, 3, 5), true}, // whatever day of the new month
        {day(2000, 2, 29, 23), day(2000, 3, 1), true}, {day(2000, 3, 1), day(2000, 3, 31), false},
        {day(1999, 12, 31), day(2000, 1, 1), true}, // across a year
        {day(2000, 3, 5), day(2001, 3, 5), true},   // same month a year later
        {day(2000, 3, 5), day(2000, 2, 20), true},  // clock set back into another month
    };
    for (const Case& c : cases) {
        const auto due = ClosingDay::monthEndDue(c.last, c.today);
        EXPECT_EQ(due.has_value(), c.due)
            << c.last.toText().toStdString() << " -> " << c.today.toText().toStdString();
        if (due) {
            // A due month end is always reported as midnight on the 1st of today's month, whatever
            // day the new month is first seen.
            EXPECT_EQ(*due, day(c.today.year(), c.today.month(), 1));
        }
    }
}

TEST(ClosingDayTest, ResetDateFollowsTheMonthLength)
{
    struct Case {
        int year, month, resetDay;
        DateTime expected;
    } const cases[] = {
        {2000, 3, 21, day(2000, 3, 21)},
        {2001, 2, 29, day(2001, 3, 1)},  // closing day 28 in a short February
        {2000, 2, 29, day(2000, 2, 29)}, // leap year
        {2000, 4, 31, day(2000, 5, 1)},  // closing day 30 in a 30-day month
        {2000, 1, 31, day(2000, 1, 31)},
        {2000, 12, 32, day(2001, 1, 1)}, // closing day 31: the month end
        {2000, 6, 1, day(2000, 6, 1)},
    };
    // Going by the cases, the reset day is the closing day plus one, and a day past the month's
    // length rolls into the next month. For example, 2001 with month 2 and day 29 gives March 1,
    // because that February has 28 days.
    for (const Case& c : cases)
        EXPECT_EQ(ClosingDay::resetDateIn(c.year, c.month, c.resetDay), c.expected)
            << c.year << "/" << c.month << " day " << c.resetDay;
    // A reset day of zero or below gives no date at all.
    EXPECT_FALSE(ClosingDay::resetDateIn(2000, 3, 0)); // no closing day set
    EXPECT_FALSE(ClosingDay::resetDateIn(2000, 3, -1));
}

TEST(ClosingDayTest, FixedDayFallsDueOnceAfterEachResetDate)
{
    // The closing returned is named by its month: the first day of that month.
    struct Case {
        const char* what;
        DateTime last, today;
        int resetDay;
        // std::nullopt where no closing is due.
        std::optional<DateTime> due;
    } const cases[] = {
        {"day before", day(2000, 3, 20), day(2000, 3, 20, 23), 21, std::nullopt},
        {"first check of the reset day", day(2000, 3, 20), day(2000, 3, 21), 21, day(2000, 3, 1)},
        {"second check of the reset day", day(2000, 3, 21), day(2000, 3, 21, 9), 21, std::nullopt},
        {"day after, checked on the reset day", day(2000, 3, 21), day(2000, 3, 22), 21,
         std::nullopt},
        {"not running on the reset day", day(2000, 3, 19), day(2000, 3, 23), 21, day(2000, 3, 1)},
        {"reset date of the month before", day(2000, 2, 10), day(2000, 3, 5), 21, day(2000, 2, 1)},
        {"months not running", day(2000, 1, 10), day(2000, 4, 2), 21, day(2000, 3, 1)},
        {"short February resets on March 1st", day(2001, 2, 28), day(2001, 3, 1), 29,
         day(2001, 2, 1)},
        {"short February, later", day(2001, 3, 1), day(2001, 3, 28), 29, std::nullopt},
        {"March's own closing", day(2001, 3, 1), day(2001, 3, 29), 29, day(2001, 3, 1)},
        {"leap February", day(2000, 2, 28), day(2000, 2, 29), 29, day(2000, 2, 1)},
        {"leap February, next day", day(2000, 2, 29), day(2000, 3, 1), 29, std::nullopt},
        {"30-day month, closing day 30", day(2000, 4, 30), day(2000, 5, 1), 31, day(2000, 4, 1)},
        {"reset on the first", day(2000, 2, 29), day(2000, 3, 1), 1, day(2000, 3, 1)},
        {"clock set back", day(2000, 3, 25), day(2000, 3, 10), 21, std::nullopt},
        {"no closing day", day(2000, 1, 1), day(2000, 6, 1), 0, std::nullopt},
    };
    // By these cases a closing is due when some month's reset date lies after the last check and
    // at or before today, and only the latest such month is returned. For example, with reset day
    // 21, a last check on January 10 and today April 2 pass January 21, February 21 and March 21,
    // giving March 1. A clock set back gives nothing, unlike in monthEndDue.
    for (const Case& c : cases)
        EXPECT_EQ(ClosingDay::fixedDayDue(c.last, c.today, c.resetDay), c.due) << c.what;
}
