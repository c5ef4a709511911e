/*
 * Reads unsigned decimals, h:mm:ss durations and fixed-form date-times, each through one template
 * that serves both ASCII bytes and UTF-16 text. The unit overloads turn a byte or a QChar into a
 * char16_t, a byte by way of unsigned char, so bytes above 0x7F never pass as digits or
 * separators. Anything off the exact form gives an empty result, never a partial value.
 */
#include "history/HistoryParse.h"

#include <limits>

namespace HistoryParse {

namespace {

char16_t unit(char c)
{
    return static_cast<char16_t>(static_cast<unsigned char>(c));
}

char16_t unit(QChar c)
{
    return c.unicode();
}

template <class View> std::optional<std::uint64_t> digits(View text)
{
    if (text.isEmpty())
        return std::nullopt;
    std::uint64_t v = 0;
    for (const auto ch : text) {
        const char16_t c = unit(ch);
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const auto d = static_cast<std::uint64_t>(c - u'0');
        // Checks before multiplying, since v*10+d fits only while v <= (max-d)/10:
        // "18446744073709551615" is read, but "18446744073709551616" is refused.
        if (v > (std::numeric_limits<std::uint64_t>::max() - d) / 10)
            return std::nullopt;
        v = v * 10 + d;
    }
    return v;
}

template <class View, class Char> std::optional<DateTime> momentOf(View text, Char sep)
{
    // 0123456789012345678
    // yyyy-MM-dd hh:mm:ss
    if (text.size() != 19 || text[4] != sep || text[7] != sep || text[10] != Char(' ') ||
        text[13] != Char(':') || text[16] != Char(':'))
        return std::nullopt;
    const auto part = [&text](qsizetype from, qsizetype n) {
        const auto v = digits(text.sliced(from, n));
        return v ? static_cast<int>(*v) : -1;
    };
    const int y = part(0, 4), mo = part(5, 2), d = part(8, 2);
    const int h = part(11, 2), mi = part(14, 2), s = part(17, 2);
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 ||
        s > 59)
        return std::nullopt;
    // The first of the month is built only to learn the month's length, so day 31 in April is
    // refused.
    if (d > DateTime::fromCivil(y, mo, 1).daysInMonth())
        return std::nullopt;
    return DateTime::fromCivil(y, mo, d, h, mi, s);
}

template <class View, class Char> std::optional<std::int64_t> durationOf(View text, Char colon)
{
    const qsizetype c2 = text.lastIndexOf(colon);
    const qsizetype c1 = c2 > 0 ? text.first(c2).lastIndexOf(colon) : -1;
    // c1 is the colon before the last. For "0012:34:56", c2 is 7 and c1 is 4, giving four hour
    // characters and two after each colon. At most 12 hour characters keep h*3600 inside int64.
    if (c1 < 1 || c2 - c1 != 3 || text.size() - c2 != 3 || c1 > 12)
        return std::nullopt;
    const auto h = digits(text.first(c1));
    const auto m = digits(text.sliced(c1 + 1, 2));
    const auto s = digits(text.sliced(c2 + 1, 2));
    if (!h || !m || !s || *m > 59 || *s > 59)
        return std::nullopt;
    // For "0012:34:56": 12*3600 + 34*60 + 56 = 45296 seconds.
    return static_cast<std::int64_t>(*h * 3600 + *m * 60 + *s);
}

} // namespace

std::optional<std::uint64_t> decimal(QByteArrayView text)
{
    return digits(text);
}

std::optional<std::uint64_t> decimal(QStringView text)
{
    return digits(text);
}

std::optional<std::int64_t> duration(QStringView text)
{
    return durationOf(text, u':');
}

std::optional<std::int64_t> duration(QByteArrayView text)
{
    return durationOf(text, ':');
}

std::optional<DateTime> moment(QStringView text, char16_t sep)
{
    return momentOf(text, sep);
}

std::optional<DateTime> moment(QByteArrayView text, char sep)
{
    return momentOf(text, sep);
}

} // namespace HistoryParse
