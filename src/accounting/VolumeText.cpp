/*
 * Formats byte counts in decimal units and builds the volume view's figures and the tray tip from
 * c_Volume's counters and the caller's plan. Both figures and tip take the plan's own bytes when
 * it has them, else the volume month, and append the carry-over and rolling lines the caller
 * formatted.
 */
#include "accounting/VolumeText.h"

#include "accounting/c_Volume.h"

#include <array>

namespace VolumeText {

namespace {

// value / unit rounded half up, without overflowing near the largest value.
std::uint64_t rounded(std::uint64_t value, std::uint64_t unit)
{
    // Comparing the remainder with unit - unit/2 rounds halves up without adding to value; for
    // example, 150000 with unit 100000 leaves 50000, which reaches 50000 and gives 2.
    return value / unit + (value % unit >= unit - unit / 2 ? 1 : 0);
}

QString withPoint(std::uint64_t scaled, int decimals, const char* unit)
{
    QString text = QString::number(scaled);
    if (decimals > 0) {
        // Left-pads so a value below one unit keeps a leading zero: scaled 5 with 2 decimals
        // becomes 005, then 0.05.
        text = text.rightJustified(decimals + 1, u'0');
        text.insert(text.size() - decimals, u'.');
    }
    return text + u' ' + QLatin1String(unit);
}

} // namespace

QString bytes(std::uint64_t value)
{
    constexpr std::uint64_t kMega = 1'000'000;
    // Tenths of a megabyte up to 999.9 MB.
    const std::uint64_t tenths = rounded(value, kMega / 10);
    // Rounding can push a value up a unit: 999,995,000 bytes rounds to 10000 tenths, so it moves
    // on and shows as 1.00 GB.
    if (tenths < 10'000)
        return withPoint(tenths, 1, "MB");
    const std::array<const char*, 4> units{"GB", "TB", "PB", "EB"};
    std::uint64_t unit = 1'000'000'000;
    for (const char* name : units) {
        // Three significant digits: hundredths, tenths or wholes of the unit.
        if (const std::uint64_t h = rounded(value, unit / 100); h < 1000)
            return withPoint(h, 2, name);
        if (const std::uint64_t t = rounded(value, unit / 10); t < 1000)
            return withPoint(t, 1, name);
        // At EB the wholes are taken whatever their size, so the loop always returns before the
        // empty string below.
        if (const std::uint64_t w = rounded(value, unit); w < 1000 || name == units.back())
            return withPoint(w, 0, name);
        unit *= 1000;
    }
    return {};
}

Figures figures(const c_Volume& volume, const Plan& plan)
{
    Figures f;
    const bool running = volume.Counting();
    // While a connection counts, its own readings are shown; otherwise the previous connection's,
    // each only when its counters were read.
    const bool known = running ? volume.NowKnown() : volume.PrevKnown();
    f.received = known ? bytes(running ? volume.RecvNow() : volume.RecvPrev()) : kUnknown;
    f.sent = known ? bytes(running ? volume.SentNow() : volume.SentPrev()) : kUnknown;
    const std::uint64_t month = plan.used.value_or(volume.MonthBytes());
    // A named plan without its own bytes shows its month as unknown rather than the volume month.
    const bool noPlan = !plan.name.isEmpty() && !plan.used;
    f.month = noPlan ? kUnknown : bytes(month);
    if (!plan.name.isEmpty())
        f.details = QStringLiteral("プラン：") + plan.name;
    if (plan.allowanceBytes > 0) {
        const auto allowance = static_cast<std::uint64_t>(plan.allowanceBytes);
        f.left = bytes(month < allowance ? allowance - month : 0);
        f.perDay = bytes(plan.leftPerDay.value_or(0));
        f.caption = QStringLiteral("残") + f.left;
        f.details += (f.details.isEmpty() ? QString() : QStringLiteral("\n")) +
                     QStringLiteral("残り：") + f.left + QStringLiteral("\n1日あたり：") + f.perDay;
    }
    if (plan.chargeYen > 0) {
        const QString charge = QStringLiteral("%1円").arg(plan.chargeYen);
        // Set after the 残 caption, so a charge replaces it.
        f.caption = QStringLiteral("超過") + charge;
        f.details += QStringLiteral("\n超過料金：") + charge;
    }
    for (const QString& line : {plan.carried, plan.rolling}) {
        if (!line.isEmpty())
            f.details += QStringLiteral("\n") + line;
    }
    return f;
}

QString tip(const c_Volume& volume, const Plan& plan)
{
    if (!volume.NowKnown())
        return {};
    const std::uint64_t month = plan.used.value_or(volume.MonthBytes());
    QString text = QStringLiteral(" ↓") + bytes(volume.RecvNow()) + QStringLiteral(" ↑") +
                   bytes(volume.SentNow());
    if (plan.name.isEmpty())
        text += QStringLiteral(" 月") + bytes(month);
    else if (plan.used)
        text += u' ' + plan.name + u' ' + bytes(month);
    else
        return text + u' ' + plan.name;
    if (plan.allowanceBytes > 0) {
        const long double share =
            static_cast<long double>(month) * 100 / static_cast<long double>(plan.allowanceBytes);
        // Truncated, not rounded: 2,990,000,000 of 4,000,000,000 bytes is 74.75 and shows as 74%.
        text += QStringLiteral(" (%1%)").arg(static_cast<qulonglong>(share));
        // Past the allowance nothing is left per day; what it costs is told instead.
        if (plan.chargeYen > 0)
            text += QStringLiteral(" 超過%1円").arg(plan.chargeYen);
        else
            text += QStringLiteral(" 1日") + bytes(plan.leftPerDay.value_or(0));
    }
    for (const QString& words : {plan.carried, plan.rolling}) {
        if (!words.isEmpty())
            text += u' ' + words;
    }
    return text;
}

} // namespace VolumeText
