/*
 * Converts and checks the text of the options dialog's number, day-of-month, start page and
 * allowance boxes. Full-width digits are turned into plain ones before any matching, so every
 * reader here accepts them. Allowances move between megabytes and gigabytes as strings, shifting
 * the decimal point by three places, so no floating-point rounding enters. Other numbers go
 * through double via realValue, wholeValue and NumTextFix. The key filters decide, for each typed
 * character, whether a number box takes it.
 */
#include "ui/OptionsRules.h"

#include "accounting/c_CostVOL.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace OptionsRules {

namespace {

constexpr char16_t kFullWidthZero = u'０';
constexpr char16_t kFullWidthNine = u'９';

// The largest magnitude the boxes' fixed-point numbers hold.
constexpr double kFixedPointLimit = 922337203685477.0;

QString canonical(double value)
{
    // Four decimals, then trailing zeros and a bare point are dropped: 1.5 gives 1.5000 then 1.5,
    // and 2 gives 2.0000 then 2. A tiny negative that rounds to -0.0000 ends as 0 rather than -0.
    QString text = QString::number(value, 'f', 4);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

// An amount as typed into the allowance box: whole digits and decimals, with
// full-width digits read as plain ones; nothing for anything else.
struct Decimal {
    QString whole;
    QString fraction;
};

std::optional<Decimal> decimal(const QString& text)
{
    static const QRegularExpression amount(QStringLiteral("^\\s*(\\d*)(?:\\.(\\d*))?\\s*$"));
    const QRegularExpressionMatch m = amount.match(narrowDigits(text));
    // At least one digit must be present, so a lone point or a blank gives nothing, while 3. and
    // .5 are both taken.
    if (!m.hasMatch() || m.capturedLength(1) + m.capturedLength(2) == 0)
        return std::nullopt;
    return Decimal{m.captured(1), m.captured(2)};
}

// The amount times 1000 to the power of thousands (-1, 0 or 1), by moving the
// decimal point, so nothing is lost; without leading or trailing zeros.
Decimal shifted(const Decimal& d, int thousands)
{
    QString digits = d.whole + d.fraction;
    // Each thousand moves the point three digits. 1.5 shifted by 1 gives digits 15 and point 4,
    // padded to 1500. 12 shifted by -1 gives point -1, so a zero goes in front and the result is
    // 0.012.
    qsizetype point = d.whole.size() + 3 * thousands;
    if (point < 0) {
        digits.prepend(QString(-point, u'0'));
        point = 0;
    }
    if (point > digits.size())
        digits.append(QString(point - digits.size(), u'0'));
    Decimal out{digits.left(point), digits.mid(point)};
    while (out.whole.startsWith(u'0'))
        out.whole.remove(0, 1);
    while (out.fraction.endsWith(u'0'))
        out.fraction.chop(1);
    if (out.whole.isEmpty())
        out.whole = QStringLiteral("0");
    return out;
}

QString decimalText(const Decimal& d)
{
    return d.fraction.isEmpty() ? d.whole : d.whole + u'.' + d.fraction;
}

} // namespace

KeyAction DecimalKeyFilter(QChar typed)
{
    // The point is taken here before NumKeyFilter ever sees it.
    return typed == u'.' ? KeyAction::Accept : NumKeyFilter(typed);
}

KeyAction NumKeyFilter(QChar typed)
{
    // Three character codes get their own action before the digit test; every other character is
    // accepted only if it is a digit, plain or full-width.
    switch (typed.unicode()) {
    case 8:
        return KeyAction::Accept;
    case 13:
        return KeyAction::NextControl;
    case 46:
        return KeyAction::SelectAll;
    default:
        break;
    }
    const QChar narrow = narrowDigits(QString(typed)).at(0);
    return narrow >= u'0' && narrow <= u'9' ? KeyAction::Accept : KeyAction::Drop;
}

QString narrowDigits(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        // The full-width digits form one run, so the offset from the full-width zero is the plain
        // digit.
        if (c.unicode() >= kFullWidthZero && c.unicode() <= kFullWidthNine)
            c = QChar(u'0' + (c.unicode() - kFullWidthZero));
    }
    return out;
}

bool isNumber(const QString& text)
{
    // An optional sign, surrounding space, and a point before or after the digits are allowed, but
    // no exponent, so 1e5 is no number here.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    return number.match(narrowDigits(text)).hasMatch();
}

double realValue(const QString& text)
{
    // Text that is no number counts as 0, so callers cannot tell it from a typed 0.
    if (!isNumber(text))
        return 0;
    return narrowDigits(text).trimmed().toDouble();
}

std::int32_t wholeValue(const QString& text)
{
    const double v = std::nearbyint(realValue(text)); // halves to even
    // Values beyond the 32-bit range are pinned to its ends instead of going into the cast.
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

Fixed NumTextFix(const QString& text)
{
    static const QRegularExpression leading(QStringLiteral("^\\d+"));
    const QRegularExpressionMatch m = leading.match(text);
    if (m.hasMatch()) {
        bool ok = false;
        const qulonglong lead = m.captured().toULongLong(&ok);
        // A plain digit run already in its canonical form is kept as typed. 007 fails the compare
        // with 7, so it goes on and is rewritten as 7.
        if (ok && lead <= kFixedPointLimit && QString::number(lead) == text)
            return {text, false};
    }
    // Text that is no number, or is too large in magnitude, becomes 0 with the second member set.
    if (!isNumber(text))
        return {QStringLiteral("0"), true};
    const double value = realValue(text);
    if (std::fabs(value) > kFixedPointLimit)
        return {QStringLiteral("0"), true};
    // Rounded to four decimals: 1.23456 gives 12345.6, which rounds to 12346 and becomes 1.2346.
    return {canonical(std::round(value * 10000) / 10000), false};
}

ClosingDay checkClosingDay(const QString& text)
{
    ClosingDay r;
    // A blank box and a day of 0 both mean the month's end.
    if (text.isEmpty()) {
        r.monthEnd = true;
        return r;
    }
    const std::int32_t day = wholeValue(NumTextFix(text).text);
    if (day == 0) {
        r.monthEnd = true;
        return r;
    }
    r.text = QString::number(day);
    // Days above 31 are cleared with a beep, and the loop below still checks the same day.
    if (day > 31) {
        r.text.clear();
        r.monthEnd = true;
        r.beep = true;
    }
    // The last two digits must name a day of every month of a year without 29 February.
    const QString twoDigits = (QStringLiteral("00") + QString::number(day)).right(2);
    bool ok = false;
    const int dd = twoDigits.toInt(&ok);
    // 1999 has no 29 February, so 29, 30 and 31 each fail in some month and set message. 29 fails
    // at February and breaks out, while 28 passes every month and stays.
    for (int month = 1; month <= 12; ++month) {
        if (!ok || !QDate::isValid(1999, month, dd)) {
            r.text.clear();
            r.monthEnd = true;
            r.message = true;
            break;
        }
    }
    return r;
}

QString startPage(const QString& typed)
{
    static const QRegularExpression webScheme(QStringLiteral("^https?://"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression anyWebScheme(QStringLiteral("https?://"),
                                                 QRegularExpression::CaseInsensitiveOption);
    QString text = typed;
    if (!webScheme.match(text).hasMatch()) {
        if (anyWebScheme.match(text).hasMatch())
            text = text.trimmed();
        else
            text.prepend(QStringLiteral("http://"));
    }
    // Lower case up to the end of the host name: the scheme, whatever comes
    // before it, and the authority after "://".
    const qsizetype schemeEnd = text.indexOf(QStringLiteral("://"));
    if (schemeEnd < 0)
        return text;
    const qsizetype hostStart = schemeEnd + 3;
    qsizetype hostEnd = text.size();
    for (QChar stop : {u'/', u'?', u'#'}) {
        const qsizetype at = text.indexOf(stop, hostStart);
        if (at >= 0 && at < hostEnd)
            hostEnd = at;
    }
    return text.left(hostEnd).toLower() + text.mid(hostEnd);
}

QString startPageLeft(const QString& typed, const QString& defaultPage)
{
    return typed.trimmed().isEmpty() ? defaultPage : startPage(typed);
}

QString allowanceText(std::int32_t megabytes, bool gigabytes)
{
    // Megabytes become gigabytes by shifting one thousand down: 1500 gives 1.5, and 25 gives
    // 0.025.
    const Decimal mb{QString::number(megabytes), {}};
    return decimalText(shifted(mb, gigabytes ? -1 : 0));
}

std::optional<std::int32_t> allowanceMB(const QString& text, bool gigabytes)
{
    if (text.trimmed().isEmpty())
        return 0; // an empty box is no allowance, as 0 is
    const std::optional<Decimal> typed = decimal(text);
    if (!typed)
        return std::nullopt;
    const Decimal mb = shifted(*typed, gigabytes ? 1 : 0);
    bool ok = false;
    const qlonglong whole = mb.whole.toLongLong(&ok);
    // A fraction left after the shift is part of a megabyte and is refused: 1.2345 GB is 1234.5 MB
    // and gives nothing, while 1.5 GB gives 1500.
    if (!mb.fraction.isEmpty() || !ok || whole > c_CostVOL::kMaxAllowMB)
        return std::nullopt;
    return static_cast<std::int32_t>(whole);
}

QString allowanceInUnit(const QString& text, bool toGigabytes)
{
    const std::optional<Decimal> typed = decimal(text);
    // Text that is no amount is returned unchanged, so switching units keeps what was typed.
    if (!typed)
        return text;
    return decimalText(shifted(*typed, toGigabytes ? -1 : 1));
}

const PlanPreset& planPreset(int plan)
{
    static const std::array<PlanPreset, kPlans> presets = {{
        {{{0, false}, {0, false}, {0, false}, {0, false}, {0, false}, {0, false}}},
        {{{15, true}, {3, true}, {10, true}, {0, false}, {0, false}, {0, false}}},
        {{{15, true}, {3, true}, {10, true}, {5000, true}, {0, false}, {0, false}}},
        {{{0, false}, {3, true}, {10, true}, {0, false}, {0, false}, {0, false}}},
        {{{15, true}, {3, true}, {10, true}, {0, false}, {7, true}, {22, true}}},
    }};
    // at() throws for a plan index outside the table rather than reading past it.
    return presets.at(static_cast<std::size_t>(plan));
}

} // namespace OptionsRules
