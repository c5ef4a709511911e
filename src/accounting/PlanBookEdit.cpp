#include "accounting/PlanBookEdit.h"

#include <algorithm>

namespace PlanBookEdit {

Added add(PlanBook& book, const QString& name)
{
    if (auto refusal = PlanCheck::canAdd(static_cast<int>(book.plans.size())))
        return {-1, refusal};
    std::int32_t id = 1;
    while (std::ranges::any_of(book.plans, [id](const Plan& p) { return p.id == id; }))
        ++id;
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
    for (int& plan : book.entryPlan) {
        if (plan == index)
            plan = PlanBook::kNoPlan;
        else if (plan > index)
            --plan;
    }
}

} // namespace PlanBookEdit
