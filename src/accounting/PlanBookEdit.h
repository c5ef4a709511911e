#pragma once

#include "accounting/PlanBook.h"
#include "accounting/PlanCheck.h"

#include <QString>
#include <optional>

// The changes the plan page makes to the list of plans. The first plan is the
// one every new entry draws from: it can be renamed but not removed.
namespace PlanBookEdit {

// Adds a monthly plan of that name with the smallest number no plan has
// (numbers run from 1 to 8, so the number of a removed plan comes back).
// Where it can, it avoids the numbers of the counted book: a plan removed on
// the page is still counted until the page is applied, and a new plan under
// its number would take over its month and days. Returns its index, or why
// it cannot be added.
struct Added {
    int index = -1;
    std::optional<PlanCheck::Refusal> refusal;
};
Added add(PlanBook& book, const QString& name, const PlanBook* counted = nullptr);

// How many entries draw from the plan at index.
int entriesOf(const PlanBook& book, int index);

// Removes the plan at index (not the first); its entries then draw from no
// plan, and the others keep theirs.
void remove(PlanBook& book, int index);

} // namespace PlanBookEdit
