/*
 * Converts settings values to and from text. The parsers trim blanks and give nothing for text
 * they cannot convert, so callers fall back to their defaults. parseFlag and parseWhole build on
 * parseNumber, while parseBytes accepts only plain digits. The writers produce forms the parsers
 * accept back; leadingNumber reads a numeric prefix and never fails, and timeText formats
 * durations.
 */
#include "core/ValueText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ValueText {

std::optional<double> parseNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    // Infinite or NaN results are refused just like failed conversions.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<bool> parseFlag(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    // Any finite number is accepted: "0" and "0.0" are false, while "2" and "-1" are true.
    if (const auto n = parseNumber(t))
        return *n != 0.0;
    return std::nullopt;
}

std::optional<std::int32_t> parseWhole(const QString& text)
{
    const auto n = parseNumber(text);
    if (!n)
        return std::nullopt;
    // "2.5" rounds to 2 and "3.5" to 4.
    const double r = std::nearbyint(*n); // default rounding mode: halves to even
    // The range is checked after rounding, so "2147483647.4" still parses to the maximum.
    if (r < std::numeric_limits<std::int32_t>::min() ||
        r > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(r);
}

std::optional<std::uint64_t> parseBytes(const QString& text)
{
    const QString t = text.trimmed();
    // Eighteen digits at most keep toULongLong from overflowing, and a sign, point or exponent
    // fails the digit test.
    if (t.isEmpty() || t.size() > 18 ||
        !std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    return t.toULongLong();
}

QString flagText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString wholeText(std::int64_t value)
{
    return QString::number(value);
}

QString bytesText(std::uint64_t value)
{
    return QString::number(value);
}

QString realText(double value)
{
    // Format 'g' writes a lowercase exponent; toUpper turns it into the form "1E+20".
    return QString::number(value, 'g', 15).toUpper();
}

QString positionText(double value)
{
    // The float cast drops digits beyond single precision before formatting.
    return QString::number(static_cast<float>(value), 'g', 7).toUpper();
}

double leadingNumber(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    const qsizetype start = i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    // The check unicode() < 128 stops at non-ASCII digits, so they end the number.
    while (i < n && text[i].isDigit() && text[i].unicode() < 128)
        ++i;
    // Only one decimal point is taken, so "1.2.3" gives 1.2.
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128)
            ++i;
    }
    bool ok = false;
    const double v = text.mid(start, i - start).toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

QString timeText(std::int64_t seconds)
{
    if (seconds < 0)
        seconds = 0;
    // Hours wrap at 10000 to keep the field four wide: 36000000 seconds is 10000 hours and shows
    // as "0000:00:00".
    const std::int64_t hours = seconds / 3600 % 10000;
    const int minutes = static_cast<int>(seconds % 3600 / 60);
    const int secs = static_cast<int>(seconds % 60);
    return QString::number(hours).rightJustified(4, u'0') + u':' +
           QString::number(minutes).rightJustified(2, u'0') + u':' +
           QString::number(secs).rightJustified(2, u'0');
}

} // namespace ValueText
