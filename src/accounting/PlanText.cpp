/*
 * Turns a plan's name, carry-over and rolling window into short phrases for the view and tray tip,
 * with sizes from VolumeText::bytes; a figure that is absent gives an empty string.
 */
#include "accounting/PlanText.h"

#include "accounting/VolumeText.h"

namespace PlanText {

QString name(const Plan& plan)
{
    return plan.name.isEmpty() ? QStringLiteral("プラン%1").arg(plan.id) : plan.name;
}

QString carried(const PlanFigures& figures)
{
    if (figures.carriedLeft == 0)
        return {};
    return QStringLiteral("繰越 ") + VolumeText::bytes(figures.carriedLeft);
}

QString rolling(const RollingWindow& window, DateTime now)
{
    if (window.limit == 0)
        return {};
    QString text = QStringLiteral("あと ") + VolumeText::bytes(window.left);
    if (!window.eases)
        return text;
    const DateTime at = *window.eases;
    // Days apart by calendar date, not by hours, so any gap other than 1 or 2, including 0, falls
    // back to month/day.
    const std::int64_t ahead = at.dayNumber() - now.dayNumber();
    const QString day = ahead == 1   ? QStringLiteral("明日")
                        : ahead == 2 ? QStringLiteral("明後日")
                                     : QStringLiteral("%1/%2").arg(at.month()).arg(at.day());
    return text + QStringLiteral(" · ") + day + QStringLiteral(" 0:00 に ") +
           VolumeText::bytes(window.frees) + QStringLiteral(" 空く");
}

} // namespace PlanText
