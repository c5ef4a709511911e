/*
 * Converts the texts of stored values into 32-bit numbers, flags and zone-less date-times,
 * returning nothing for any text that does not convert. Numbers are rounded by roundedNumber under
 * round-half-to-even. Dates come either from a written date form or from a millisecond total
 * counted from 1900/01/01 through fromSeconds. Years outside 100 to 9999 are rejected on both date
 * paths.
 */
#include "migrate/OldValue.h"

#include <QRegularExpression>

#include <cfenv>
#include <cmath>
#include <limits>

namespace {

constexpr std::int64_t kDay = 86400;

// The number of a text, rounded half to even; nothing when it is no number.
std::optional<double> roundedNumber(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    // nearbyint follows the current rounding mode, so it is set to nearest (2.5 gives 2, 3.5 gives
    // 4) and the caller's mode is restored afterwards.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    std::fesetround(mode);
    return r;
}

std::optional<LocalDateTime> fromSeconds(QDate epoch, std::int64_t seconds)
{
    // Floor division, so that a time before the epoch lands on the day before.
    std::int64_t days = seconds / kDay;
    // For -1 second, days 0 and rest -1 become days -1 and rest 86399, that is 23:59:59 on the day
    // before.
    std::int64_t rest = seconds % kDay;
    if (rest < 0) {
        rest += kDay;
        --days;
    }
    const QDate date = epoch.addDays(days);
    // addDays gives an invalid date when the result is out of QDate's range.
    if (!date.isValid() || date.year() < 100 || date.year() > 9999)
        return std::nullopt;
    return LocalDateTime{date, int(rest)};
}

} // namespace

QString LocalDateTime::text() const
{
    // For 3725 seconds: 01:02:05.
    return QString::asprintf("%04d/%02d/%02d %02d:%02d:%02d", date.year(), date.month(), date.day(),
                             seconds / 3600, seconds / 60 % 60, seconds % 60);
}

namespace OldValue {

std::optional<std::int32_t> toNumber(const QString& text)
{
    const std::optional<double> r = roundedNumber(text);
    // The range is checked on the double, because casting an out-of-range double to an integer is
    // undefined.
    if (!r || *r < std::numeric_limits<std::int32_t>::min() ||
        *r > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return std::int32_t(*r);
}

std::optional<bool> toFlag(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    // NaN is rejected; any other number counts as true unless it is zero.
    if (!ok || std::isnan(v))
        return std::nullopt;
    return v != 0;
}

std::optional<LocalDateTime> toDate(const QString& text)
{
    // Built once; seconds need hours and minutes before them, and time parts left out give empty
    // captures.
    static const QRegularExpression form(QStringLiteral(
        "^(\\d{1,4})[/-](\\d{1,2})[/-](\\d{1,2})(?:\\s+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // An empty capture converts to 0, so a date alone means midnight.
    const int h = m.captured(4).toInt();
    const int n = m.captured(5).toInt();
    const int s = m.captured(6).toInt();
    // QDate rejects impossible days such as February 30.
    if (!date.isValid() || date.year() < 100 || h > 23 || n > 59 || s > 59)
        return std::nullopt;
    return LocalDateTime{date, h * 3600 + n * 60 + s};
}

std::optional<LocalDateTime> sumToDate(const QString& text)
{
    const QString t = text.trimmed();
    bool exact = false;
    // Whole numbers are taken exactly, with no loss through double above 2^53.
    std::int64_t ms = t.toLongLong(&exact);
    if (!exact) {
        const std::optional<double> r = roundedNumber(t);
        // Beyond 2^62 no total fits the four-digit years anyway.
        if (!r || std::fabs(*r) > 4.6e18)
            return std::nullopt;
        ms = std::int64_t(*r);
    }
    // Division truncates toward zero: 1999 ms gives 1 s, and 90061000 ms gives 90061 s, that is
    // 1900/01/02 01:01:01.
    return fromSeconds(QDate(1900, 1, 1), ms / 1000);
}

QString flagText(bool value)
{
    // The word forms that toFlag accepts.
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace OldValue
