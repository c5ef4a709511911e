#include "history/BillingPeriod.h"

#include <gtest/gtest.h>

namespace {

DateTime day(int y, int m, int d, int h = 0)
{
    return DateTime::fromCivil(y, m, d, h);
}

} // namespace

TEST(BillingPeriod, CutsTheCalendarAtTheResetDay)
{
    struct Case {
        bool monthEnd;
        int closeDay;
        DateTime moment;
        DateTime start, end;
        int month;
    } const cases[] = {
        // Month end: the calendar month, named after itself.
        {true, 0, day(2000, 5, 17, 13), day(2000, 5, 1), day(2000, 6, 1), 200005},
        {true, 20, day(2000, 12, 31, 23), day(2000, 12, 1), day(2001, 1, 1), 200012},
        // A day below 1 counts as the month end.
        {false, 0, day(2000, 5, 1), day(2000, 5, 1), day(2000, 6, 1), 200005},
        // Closing day 20: the reset is on the 21st; the period that the
        // closing of 21 May ends is named April.
        {false, 20, day(2000, 5, 20, 23), day(2000, 4, 21), day(2000, 5, 21), 200004},
        {false, 20, day(2000, 5, 21), day(2000, 5, 21), day(2000, 6, 21), 200005},
        {false, 20, day(2000, 1, 5), day(1999, 12, 21), day(2000, 1, 21), 199912},
        // Closing day 28 in a February of 28 days: the reset falls on 1 March.
        {false, 28, day(2001, 2, 28), day(2001, 1, 29), day(2001, 3, 1), 200102},
        {false, 28, day(2001, 3, 1), day(2001, 3, 1), day(2001, 3, 29), 200102},
        {false, 28, day(2000, 2, 29), day(2000, 2, 29), day(2000, 3, 29), 200002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment.toText().toStdString() + " day " + std::to_string(c.closeDay));
        const BillingPeriod p(c.monthEnd, c.closeDay);
        EXPECT_EQ(p.start(c.moment), c.start) << p.start(c.moment).toText().toStdString();
        EXPECT_EQ(p.end(c.moment), c.end) << p.end(c.moment).toText().toStdString();
        EXPECT_EQ(p.month(c.moment), c.month);
    }
}
