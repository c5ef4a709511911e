#pragma once

#include "accounting/PlanFigures.h"
#include "accounting/RollingWindow.h"

#include <QString>

// A plan's figures in the words of the view and the tray tip, with the byte
// figures of VolumeText.
namespace PlanText {

// The plan's name, or "プラン2" (its id) when it has none.
QString name(const Plan& plan);

// "繰越 1.20 GB": the carry-over still unused; empty when there is none.
QString carried(const PlanFigures& figures);

// "あと 2.10 GB · 明日 0:00 に 3.40 GB 空く": what the rolling window leaves
// and when its oldest day with bytes leaves it (the day after tomorrow is
// "明後日", later days "12/24"); empty without a rolling limit.
QString rolling(const RollingWindow& window, DateTime now);

} // namespace PlanText
