#include "ui/OptionsRules.h"

#include "accounting/c_CostVOL.h"

#include <QDate>
#include <QRegularExpression>
#include <algorithm>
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
    QString text = QString::number(value, 'f', 4);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

} // namespace

KeyAction NumKeyFilter(QChar typed)
{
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
        if (c.unicode() >= kFullWidthZero && c.unicode() <= kFullWidthNine)
            c = QChar(u'0' + (c.unicode() - kFullWidthZero));
    }
    return out;
}

bool isNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    return number.match(narrowDigits(text)).hasMatch();
}

double realValue(const QString& text)
{
    if (!isNumber(text))
        return 0;
    return narrowDigits(text).trimmed().toDouble();
}

std::int32_t wholeValue(const QString& text)
{
    const double v = std::nearbyint(realValue(text)); // halves to even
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
        if (ok && lead <= kFixedPointLimit && QString::number(lead) == text)
            return {text, false};
    }
    if (!isNumber(text))
        return {QStringLiteral("0"), true};
    const double value = realValue(text);
    if (std::fabs(value) > kFixedPointLimit)
        return {QStringLiteral("0"), true};
    return {canonical(std::round(value * 10000) / 10000), false};
}

ClosingDay checkClosingDay(const QString& text)
{
    ClosingDay r;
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
    if (day > 31) {
        r.text.clear();
        r.monthEnd = true;
        r.beep = true;
    }
    // The last two digits must name a day of every month of a year without 29 February.
    const QString twoDigits = (QStringLiteral("00") + QString::number(day)).right(2);
    bool ok = false;
    const int dd = twoDigits.toInt(&ok);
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
    if (!gigabytes)
        return QString::number(megabytes);
    return canonical(std::round(megabytes / 1000.0 * 10000) / 10000);
}

std::int32_t allowanceMB(const QString& text, bool gigabytes)
{
    const double mb = std::nearbyint(realValue(text) * (gigabytes ? 1000 : 1));
    return static_cast<std::int32_t>(std::clamp<double>(mb, 0, c_CostVOL::kMaxAllowMB));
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
    return presets.at(static_cast<std::size_t>(plan));
}

} // namespace OptionsRules
