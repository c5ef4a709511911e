/*
 * Edits a PlanBook in place. Adding picks a free plan number from 1 to kMaxPlans. Counting walks
 * the entry map. Removing erases a plan and renumbers the entry map, so every other entry keeps
 * pointing at the same plan.
 */
#include "accounting/PlanBookEdit.h"

#include <algorithm>

namespace PlanBookEdit {

Added add(PlanBook& book, const QString& name, const PlanBook* counted)
{
    // The count limit is checked before any number is searched for; with kMaxPlans plans there is
    // nothing to add.
    if (auto refusal = PlanCheck::canAdd(static_cast<int>(book.plans.size())))
        return {-1, refusal};
    const auto has = [](const PlanBook& b, std::int32_t id) {
        return std::ranges::any_of(b.plans, [id](const Plan& p) { return p.id == id; });
    };
    const auto freeId = [&](bool avoidCounted) {
        for (std::int32_t id = 1; id <= Plan::kMaxPlans; ++id) {
            if (!has(book, id) && !(avoidCounted && counted && has(*counted, id)))
                return id;
        }
        return 0;
    };
    // If every free number is still used in the counted book, a second pass ignores that book,
    // since reusing such a number is preferred over refusing.
    std::int32_t id = freeId(true);
    if (id == 0)
        id = freeId(false);
    Plan plan;
    plan.id = id;
    plan.name = name;
    book.plans.push_back(plan);
    return {static_cast<int>(book.plans.size()) - 1, std::nullopt};
}

int entriesOf(const PlanBook& book, int index)
{
    return static_cast<int>(
        std::ranges::count_if(book.entryPlan, [index](int plan) { return plan == index; }));
}

void remove(PlanBook& book, int index)
{
    if (index <= 0 || index >= static_cast<int>(book.plans.size()))
        return;
    book.plans.erase(book.plans.begin() + index);
    // Example: removing index 2 of four plans makes the entries of plan 2 kNoPlan and those of
    // plan 3 point to 2; entries of 0, 1 and kNoPlan stay.
    for (int& plan : book.entryPlan) {
        if (plan == index)
            plan = PlanBook::kNoPlan;
        else if (plan > index)
            --plan;
    }
}

} // namespace PlanBookEdit
