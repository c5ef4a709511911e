/*
 * Tests how DateTime converts between civil fields, a seconds count and text, how it parses, and
 * its calendar arithmetic. The zero moment has zero seconds and the time-sum epoch lies two days
 * after it, and moments before zero must still split into the right fields and date.
 */
#include "common/DateTime.h"

#include <gtest/gtest.h>

TEST(DateTime, CivilRoundTripAcrossCenturiesAndLeapDays)
{
    struct Case {
        int y, m, d, h, mi, s;
        const char* text;
    };
    const Case cases[] = {
        {1899, 12, 30, 0, 0, 0, "1899/12/30 00:00:00"},
        {1900, 1, 1, 0, 0, 0, "1900/01/01 00:00:00"},
        {1900, 2, 28, 23, 59, 59, "1900/02/28 23:59:59"},
        {2000, 2, 29, 12, 0, 1, "2000/02/29 12:00:01"},
        {2026, 12, 31, 23, 59, 59, "2026/12/31 23:59:59"},
        {9999, 12, 31, 0, 0, 0, "9999/12/31 00:00:00"},
    };
    for (const Case& c : cases) {
        const DateTime t = DateTime::fromCivil(c.y, c.m, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(t.toText(), QString::fromLatin1(c.text));
        EXPECT_EQ(t.year(), c.y);
        EXPECT_EQ(t.month(), c.m);
        EXPECT_EQ(t.day(), c.d);
        EXPECT_EQ(t.hour(), c.h);
        EXPECT_EQ(t.minute(), c.mi);
        EXPECT_EQ(t.second(), c.s);
        // Parsing the printed text gives back the same moment.
        EXPECT_EQ(DateTime::parse(QString::fromLatin1(c.text)), t);
    }
    EXPECT_EQ(DateTime::zero().seconds(), 0);
    EXPECT_EQ(DateTime::sumEpoch() - DateTime::zero(), 2 * 86400);
}

TEST(DateTime, ParseAcceptsDateAloneAndShortFieldsRejectsNonsense)
{
    EXPECT_EQ(DateTime::parse("2026/03/04"), DateTime::fromCivil(2026, 3, 4));
    EXPECT_EQ(DateTime::parse(" 2026/3/4 5:06:07 "), DateTime::fromCivil(2026, 3, 4, 5, 6, 7));
    EXPECT_EQ(DateTime::parse("2026-03-04 05:06"), DateTime::fromCivil(2026, 3, 4, 5, 6, 0));
    // Rejected: a thirteenth month, a leap day in a non-leap year, hour 24, minute 60, a two-digit
    // year, an hour without minutes, and trailing text.
    for (const char* bad : {"", "yes", "2026/13/01", "2026/02/29", "2026/01/01 24:00:00",
                            "2026/01/01 10:60:00", "26/01/01", "2026/01/01 10", "1900/01/01x"})
        EXPECT_FALSE(DateTime::parse(QString::fromLatin1(bad))) << bad;
}

TEST(DateTime, WeekdayMonthArithmeticAndNegativeMoments)
{
    // Weekdays count from 1 on Sunday to 7 on Saturday.
    EXPECT_EQ(DateTime::fromCivil(2026, 12, 12).dayOfWeek(), 7); // a Saturday
    EXPECT_EQ(DateTime::fromCivil(2026, 12, 13).dayOfWeek(), 1); // a Sunday
    EXPECT_EQ(DateTime::fromCivil(2024, 2, 1).daysInMonth(), 29);
    // Adding a month to the 31st clamps to the last day of the shorter month and keeps the hour.
    EXPECT_EQ(DateTime::fromCivil(2026, 1, 31, 8).addMonths(1),
              DateTime::fromCivil(2026, 2, 28, 8));
    EXPECT_EQ(DateTime::fromCivil(2026, 1, 15).addMonths(-1), DateTime::fromCivil(2025, 12, 15));
    const DateTime before = DateTime::fromCivil(1899, 12, 29, 18, 30, 0);
    EXPECT_EQ(before.toText(), "1899/12/29 18:30:00");
    // date() of a moment before zero is the start of its own day, not of the next one.
    EXPECT_EQ(before.date(), DateTime::fromCivil(1899, 12, 29));
    EXPECT_EQ(DateTime::fromCivil(2026, 5, 6, 7, 8, 9).toHourMinute(), "07:08");
}
