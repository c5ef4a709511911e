/*
 * Tests MonthForecast::project, which carries the amount so far on at its rate over the elapsed
 * part of the period up to the closing time, and leftPerDay, the amount left to spend per
 * remaining day.
 */
#include "history/MonthForecast.h"

#include <gtest/gtest.h>

TEST(MonthForecast, GoesOnAtTheRateSoFarToTheClosingDay)
{
    const DateTime may1 = DateTime::fromCivil(2000, 5, 1);
    const DateTime jun1 = DateTime::fromCivil(2000, 6, 1);
    struct Case {
        double soFar;
        DateTime now;
        double atClose;
        // May has 744 hours. Half a day is 12 of them, giving 50×744/12 = 50×62. May 31 at 18:00
        // leaves 738 hours elapsed. The current day counts among the days left: from May 20 that
        // is 12 days.
        int daysLeft;
    } const cases[] = {
        // 10 of 31 days gone: 3100 over the month.
        {1000, DateTime::fromCivil(2000, 5, 11), 3100, 21},
        // Half a day gone.
        {50, DateTime::fromCivil(2000, 5, 1, 12), 50 * 62, 31},
        // Ten minutes in: counted as an hour.
        {10, DateTime::fromCivil(2000, 5, 1, 0, 10), 10 * 744, 31},
        // The last evening.
        {3000, DateTime::fromCivil(2000, 5, 31, 18), 3000 * 744.0 / 738.0, 1},
        {0, DateTime::fromCivil(2000, 5, 20), 0, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.toText().toStdString());
        const MonthForecast::Projection p = MonthForecast::project(c.soFar, may1, jun1, c.now);
        EXPECT_DOUBLE_EQ(p.atClose, c.atClose);
        EXPECT_EQ(p.daysLeft, c.daysLeft);
        EXPECT_EQ(p.closing, jun1);
    }
}

TEST(MonthForecast, LeftPerDay)
{
    // (3000 − 1000) / 20 = 100. Spending past the limit gives 0, not a negative amount, and zero
    // days left gives the whole remainder.
    EXPECT_DOUBLE_EQ(MonthForecast::leftPerDay(3000, 1000, 20), 100);
    EXPECT_DOUBLE_EQ(MonthForecast::leftPerDay(3000, 3500, 20), 0);
    EXPECT_DOUBLE_EQ(MonthForecast::leftPerDay(3000, 2000, 0), 1000); // the closing day itself
}
