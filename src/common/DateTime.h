#pragma once

#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

// A local date and time in whole seconds, without a time zone, counted from
// 1899/12/30 00:00:00 (the zero of the date-times stored in the settings file).
class DateTime {
public:
    constexpr DateTime() = default;
    static constexpr DateTime fromSeconds(std::int64_t s) { return DateTime(s); }
    static DateTime fromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0);
    // "yyyy/mm/dd hh:nn:ss" or "yyyy/mm/dd" (midnight); one-digit fields and "-" are accepted.
    static std::optional<DateTime> parse(const QString& text);

    static DateTime zero() { return fromCivil(1899, 12, 30); }   // the date type's zero
    static DateTime sumEpoch() { return fromCivil(1900, 1, 1); } // epoch of stored sums

    constexpr std::int64_t seconds() const { return m_s; }
    constexpr DateTime addSeconds(std::int64_t s) const { return DateTime(m_s + s); }
    constexpr std::int64_t operator-(DateTime o) const { return m_s - o.m_s; }
    constexpr auto operator<=>(const DateTime&) const = default;

    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    int dayOfWeek() const; // 1 = Sunday ... 7 = Saturday
    int daysInMonth() const;
    std::int64_t dayNumber() const;  // whole days since the zero
    DateTime date() const;           // midnight of the same day
    DateTime addMonths(int n) const; // day clamped to the month's length

    QString toText() const;       // yyyy/mm/dd hh:nn:ss
    QString toDateText() const;   // yyyy/mm/dd
    QString toHourMinute() const; // hh:nn

private:
    constexpr explicit DateTime(std::int64_t s) : m_s(s) {}
    struct Civil {
        int y, m, d;
    };
    Civil civil() const;
    std::int64_t m_s = 0;
};
