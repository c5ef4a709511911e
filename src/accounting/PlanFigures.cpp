#include "accounting/PlanFigures.h"

#include "accounting/VolumeCounter.h"
#include "accounting/Yen.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::int64_t kDay = 24 * 60 * 60;

std::uint64_t less(std::uint64_t a, std::uint64_t b)
{
    return a > b ? a - b : 0;
}

// The rows in use; a count the checks would refuse stays within the table.
std::int32_t stepRows(const Plan& plan)
{
    return std::clamp(plan.stepCount, 0, Plan::kMaxSteps);
}

// The allowance of the plan itself, without carry-over and data bought.
std::uint64_t ownAllowance(const Plan& plan)
{
    const std::int32_t rows = stepRows(plan);
    return rows > 0 ? plan.steps[rows - 1].upTo : plan.allowance;
}

std::uint64_t carryIn(const Plan& plan)
{
    return plan.shape == Plan::Shape::Monthly && plan.carryOver ? plan.carried : 0;
}

// The row that bytes past the carry-over reach: the first whose volume holds
// them, the last once past it.
std::int32_t stepReached(const Plan& plan, std::uint64_t billable)
{
    std::int32_t row = 0;
    while (row < stepRows(plan) - 1 && billable > plan.steps[row].upTo)
        ++row;
    return row;
}

} // namespace

std::uint64_t PlanFigures::allowanceInEffect(const Plan& plan)
{
    const std::uint64_t own = ownAllowance(plan);
    if (own == 0)
        return 0;
    std::uint64_t bought = 0;
    for (const Plan::Purchase& p : plan.bought)
        bought = VolumeCounter::saturatingAdd(bought, p.bytes);
    return VolumeCounter::saturatingAdd(VolumeCounter::saturatingAdd(own, carryIn(plan)), bought);
}

PlanFigures PlanFigures::evaluate(const Plan& plan, std::uint64_t used, DateTime now)
{
    PlanFigures f;
    f.used = used;
    f.carried = carryIn(plan);
    f.carriedLeft = less(f.carried, used);
    std::int32_t boughtYen = 0;
    for (const Plan::Purchase& p : plan.bought) {
        f.bought = VolumeCounter::saturatingAdd(f.bought, p.bytes);
        boughtYen = Yen::add(boughtYen, p.yen);
    }
    f.allowance = allowanceInEffect(plan);
    f.left = less(f.allowance, used);
    if (f.allowance > 0)
        f.sharePercent = share(used, f.allowance);

    if (plan.shape == Plan::Shape::Monthly) {
        f.periodEnd = c_CostVOL::MonthEnd(now, plan.closeIsLastDay, plan.closeDay);
    } else {
        f.periodEnd = prepaidEnd(plan);
        f.outside = isOutside(plan, now);
    }
    // The period ends at a midnight after today, so at least today is left.
    if (!f.outside)
        f.daysLeft = static_cast<std::int32_t>(f.periodEnd.dayNumber() - now.dayNumber());
    if (f.allowance > 0 && f.daysLeft > 0)
        f.leftPerDay = f.left / static_cast<std::uint64_t>(f.daysLeft);

    const bool pastAllowance = f.allowance > 0 && used > f.allowance;
    if (const std::int32_t rows = stepRows(plan); rows > 0) {
        f.step = stepReached(plan, less(used, f.carried));
        f.stepYen = plan.steps[f.step].yen;
        f.stepEnds = VolumeCounter::saturatingAdd(plan.steps[f.step].upTo, f.carried);
        if (f.step + 1 < rows)
            f.nextStepYen = plan.steps[f.step + 1].yen;
        f.chargeYen = Yen::add(f.stepYen, boughtYen);
        f.speedCut = pastAllowance;
    } else {
        const std::int32_t blocks = plan.over == c_CostVOL::PerBlock
                                        ? c_CostVOL::BlockCharge(used, f.allowance, plan.blockMB,
                                                                 plan.blockYen, plan.capYen)
                                        : 0;
        f.chargeYen = Yen::add(Yen::add(plan.fixedYen, blocks), boughtYen);
        f.speedCut = pastAllowance && plan.over == c_CostVOL::SpeedCut;
    }
    return f;
}

std::uint64_t PlanFigures::carryOverAtClosing(const Plan& plan, std::uint64_t used)
{
    if (plan.shape != Plan::Shape::Monthly || !plan.carryOver)
        return 0;
    // Carried bytes are used first and what is left of them is gone now.
    return less(ownAllowance(plan), less(used, carryIn(plan)));
}

DateTime PlanFigures::prepaidEnd(const Plan& plan)
{
    if (plan.prepaidEnd == Plan::PrepaidEnd::OnDate)
        return plan.until.date().addSeconds(kDay);
    return plan.start.date().addSeconds(kDay * std::max(plan.days, 0));
}

bool PlanFigures::isOutside(const Plan& plan, DateTime moment)
{
    if (plan.shape != Plan::Shape::Prepaid)
        return false;
    return moment < plan.start.date() || moment >= prepaidEnd(plan);
}

std::int64_t PlanFigures::share(std::uint64_t used, std::uint64_t limit)
{
    // Whole hundreds and the rest apart, in integers: exact, and cheaper than
    // a long double division on every tick.
    constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max() / 100;
    const std::uint64_t whole = used / limit;
    const std::uint64_t rest = used % limit;
    if (whole >= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max() / 100))
        return std::numeric_limits<std::int64_t>::max();
    // Past a limit of 180 PB the rest is scaled by the limit's hundredth instead.
    const std::uint64_t hundredths = limit <= kMost ? rest * 100 / limit : rest / (limit / 100);
    return static_cast<std::int64_t>(whole * 100 + hundredths);
}
