/*
 * Checks a plan group by group: name, prepaid span, allowance thresholds, price steps, then the
 * rolling window. It returns only the first refusal with its part, so a later fault shows up only
 * after the earlier one is corrected. canAdd checks the plan count on its own.
 */
#include "accounting/PlanCheck.h"

#include "accounting/PlanFigures.h"

#include <algorithm>

namespace PlanCheck {

namespace {

std::optional<QString> nameFault(const QString& name)
{
    // A name of spaces alone counts as empty, but the length below is measured on the untrimmed
    // name, spaces included.
    if (name.trimmed().isEmpty())
        return kEmptyName;
    // Counted in characters, not in UTF-16 halves: a pair of surrogates is
    // one character (and never a control one).
    qsizetype length = 0;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return kControlInName;
        // Example: 40 characters outside the BMP are 80 QChars but count as 40, so the name
        // passes.
        length += c.isLowSurrogate() ? 0 : 1;
    }
    if (length > Plan::kMaxNameLength)
        return kLongName;
    return std::nullopt;
}

bool percentsFit(const std::array<std::int32_t, 2>& percents)
{
    return std::ranges::all_of(percents, [](std::int32_t p) { return p >= 0 && p <= 100; });
}

bool stepsRise(const Plan& plan)
{
    // A stepCount outside 0 to kMaxSteps is refused before any row is read. No steps at all
    // passes.
    if (plan.stepCount < 0 || plan.stepCount > Plan::kMaxSteps)
        return false;
    std::uint64_t volume = 0;
    std::int32_t yen = 0;
    for (std::int32_t row = 0; row < plan.stepCount; ++row) {
        const Plan::Step& step = plan.steps[row];
        // Each row needs strictly more bytes than the one above and a price no lower; equal prices
        // pass. The first row needs upTo above 0.
        if (step.upTo <= volume || step.yen < yen)
            return false;
        volume = step.upTo;
        yen = step.yen;
    }
    return true;
}

// The days of the plan's span; the shortest month for a monthly plan.
std::int64_t spanDays(const Plan& plan)
{
    if (plan.shape == Plan::Shape::Monthly)
        return 28;
    return PlanFigures::prepaidEnd(plan).dayNumber() - plan.start.dayNumber();
}

} // namespace

std::optional<Refusal> check(const Plan& plan)
{
    if (const auto fault = nameFault(plan.name))
        return Refusal{Part::Name, *fault};
    if (plan.shape == Plan::Shape::Prepaid) {
        // Only the field of the chosen end kind is checked. An end date equal to the start date
        // passes as a one-day span.
        if (plan.prepaidEnd == Plan::PrepaidEnd::AfterDays && plan.days < 1)
            return Refusal{Part::Prepaid, kBadPrepaidDays};
        if (plan.prepaidEnd == Plan::PrepaidEnd::OnDate && plan.until.date() < plan.start.date())
            return Refusal{Part::Prepaid, kEndBeforeStart};
    }
    if (!percentsFit(plan.alarmPercent))
        return Refusal{Part::Alarm, kBadPercent};
    if (!stepsRise(plan))
        return Refusal{Part::Steps, kStepsNotRising};
    const Plan::Rolling& rolling = plan.rolling;
    if (rolling.limit > 0) {
        // Checked only when a rolling limit is set. The window must fit both the seven-day cap and
        // the plan's span: a monthly plan allows up to 7 days, a 5-day prepaid plan up to 5.
        if (rolling.days < 1 || rolling.days > Plan::kMaxWindowDays ||
            rolling.days > spanDays(plan))
            return Refusal{Part::Rolling, kBadWindow};
        if (!percentsFit(rolling.alarmPercent))
            return Refusal{Part::Rolling, kBadPercent};
    }
    return std::nullopt;
}

std::optional<Refusal> canAdd(int count)
{
    if (count >= Plan::kMaxPlans)
        return Refusal{Part::Plans, kTooManyPlans};
    return std::nullopt;
}

} // namespace PlanCheck
