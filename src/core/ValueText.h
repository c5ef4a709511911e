#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The text forms of values in the settings file. Readers return nothing for a
// text they cannot convert, so the caller's default applies.
namespace ValueText {

std::optional<bool> parseFlag(const QString& text);          // True/False any case, or a number
std::optional<double> parseNumber(const QString& text);      // a decimal number, blanks allowed
std::optional<std::int32_t> parseWhole(const QString& text); // rounded, halves to even
// A byte count: at most 18 decimal digits, so below 10^18, blanks allowed
// around them. No signs, no exponents: a counter that reads otherwise is damaged.
std::optional<std::uint64_t> parseBytes(const QString& text);

QString flagText(bool value);           // "True" / "False"
QString wholeText(std::int64_t value);  // "-12"
QString bytesText(std::uint64_t value); // "18446744073709551615"
QString realText(double value);         // shortest form, up to 15 significant digits
QString positionText(double value);     // single precision, up to 7 significant digits

// The leading numeric part of a text ("12abc" is 12, "" and "x" are 0).
double leadingNumber(const QString& text);

// HHHH:MM:SS; hours cut to their last four digits, a negative duration shows as zero.
QString timeText(std::int64_t seconds);
// The time text of no time at all.
inline const QString kZeroTime = QStringLiteral("0000:00:00");

} // namespace ValueText
