/*
 * Converts between a count of seconds from 1899/12/30 and calendar fields, and parses and formats
 * the date texts. Every field accessor goes through dayNumber, which floors, so a time before the
 * zero still splits into a whole day and a time of day in 0..86399 seconds. civil adds kZeroDays
 * back to reach the day count that the two calendar routines work in.
 */
#include "common/DateTime.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr std::int64_t kDay = 86400;

// Days from 1970-01-01 for a proleptic Gregorian date (Howard Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, int& y, int& m, int& d)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

// The zero's day count from 1970-01-01, which is -25569; subtracting it turns the routines' days
// into days from 1899/12/30.
const std::int64_t kZeroDays = daysFromCivil(1899, 12, 30);

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    // Rounds towards minus infinity. floorDiv(-1, 86400) is -1 where plain division gives 0, so
    // one second before the zero belongs to 1899/12/29.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

int monthLength(int y, int m)
{
    static constexpr int len[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // m must be 1 to 12; parse checks the month before it calls this.
    return m == 2 && leap ? 29 : len[m - 1];
}

QString two(int v)
{
    return QString::number(v).rightJustified(2, u'0');
}

} // namespace

DateTime DateTime::fromCivil(int year, int month, int day, int hour, int minute, int second)
{
    const std::int64_t days =
        daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kZeroDays;
    // Nothing is range-checked here. fromCivil(1899, 12, 31, 1) is 1 day plus 3600 s, so 90000; an
    // hour of 25 would simply run into the next day.
    return DateTime(days * kDay + hour * 3600 + minute * 60 + second);
}

std::optional<DateTime> DateTime::parse(const QString& text)
{
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(\d{4})[/-](\d{1,2})[/-](\d{1,2})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int y = m.captured(1).toInt();
    const int mo = m.captured(2).toInt();
    const int d = m.captured(3).toInt();
    const int h = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    const int mi = m.captured(5).isEmpty() ? 0 : m.captured(5).toInt();
    const int s = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
    // Years below 100 and days past the month's end are refused, so 2023/2/29 fails and 2024/2/29
    // passes. The pattern admits only digits, so no field is negative.
    if (y < 100 || mo < 1 || mo > 12 || d < 1 || d > monthLength(y, mo) || h > 23 || mi > 59 ||
        s > 59)
        return std::nullopt;
    return fromCivil(y, mo, d, h, mi, s);
}

DateTime::Civil DateTime::civil() const
{
    Civil c{};
    civilFromDays(dayNumber() + kZeroDays, c.y, c.m, c.d);
    return c;
}

std::int64_t DateTime::dayNumber() const
{
    return floorDiv(m_s, kDay);
}
int DateTime::year() const
{
    return civil().y;
}
int DateTime::month() const
{
    return civil().m;
}
int DateTime::day() const
{
    return civil().d;
}
int DateTime::hour() const
{
    return static_cast<int>((m_s - dayNumber() * kDay) / 3600);
}
int DateTime::minute() const
{
    return static_cast<int>((m_s - dayNumber() * kDay) % 3600 / 60);
}
int DateTime::second() const
{
    return static_cast<int>((m_s - dayNumber() * kDay) % 60);
}

// The outer +7 and %7 keep a negative day number in range. Day 0 gives 6, so 7 (Saturday), and day
// -1 gives 5, so 6 (Friday).
int DateTime::dayOfWeek() const
{
    // 1899/12/30 was a Saturday.
    return static_cast<int>(((dayNumber() + 6) % 7 + 7) % 7) + 1;
}

int DateTime::daysInMonth() const
{
    const Civil c = civil();
    return monthLength(c.y, c.m);
}

DateTime DateTime::date() const
{
    return DateTime(dayNumber() * kDay);
}

DateTime DateTime::addMonths(int n) const
{
    const Civil c = civil();
    // Months are counted from year 0, so n may carry across years in either direction. 2024/01/31
    // plus one gives 24289, which is year 2024, month 2, and the day is clamped from 31 to 29;
    // minus one from 2024/01 gives 2023/12.
    const int total = c.y * 12 + (c.m - 1) + n;
    const int y = floorDiv(total, 12);
    const int m = total - y * 12 + 1;
    const int d = std::min(c.d, monthLength(y, m));
    // The time of day is added back after the clamp.
    return fromCivil(y, m, d).addSeconds(m_s - dayNumber() * kDay);
}

QString DateTime::toDateText() const
{
    const Civil c = civil();
    // Years below 1000 are padded to four digits.
    return QString::number(c.y).rightJustified(4, u'0') + u'/' + two(c.m) + u'/' + two(c.d);
}

QString DateTime::toHourMinute() const
{
    return two(hour()) + u':' + two(minute());
}

QString DateTime::toText() const
{
    return toDateText() + u' ' + toHourMinute() + u':' + two(second());
}
