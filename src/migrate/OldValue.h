#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

// A date and time without a time zone, in whole seconds.
struct LocalDateTime {
    QDate date;
    int seconds = 0; // since midnight

    // "yyyy/mm/dd hh:nn:ss"
    QString text() const;
    bool operator==(const LocalDateTime&) const = default;
};

// The texts of the earlier version's stored values, converted as its own
// conversion functions did. Nothing for a text that cannot be converted.
namespace OldValue {

// A decimal number rounded to a whole number (halves to the even neighbour)
// that fits 32 bits.
std::optional<std::int32_t> toNumber(const QString& text);
// "True" or "False" in any letter case, or a number (0 is False).
std::optional<bool> toFlag(const QString& text);
// "yyyy/mm/dd", with "hh:nn" or "hh:nn:ss" after a blank; "-" may part the date.
std::optional<LocalDateTime> toDate(const QString& text);
// A total in milliseconds as the date-time 1900/01/01 00:00:00 plus its whole
// seconds (the remainder dropped), counted in 64 bits.
std::optional<LocalDateTime> sumToDate(const QString& text);

QString flagText(bool value); // "True" / "False"

} // namespace OldValue
