#pragma once

#include "accounting/Plan.h"

#include <QHash>
#include <QString>
#include <vector>

// The plans and which entry draws from which. There is always at least one
// plan: the first is the one a settings file of a single volume plan holds,
// and every entry not named here draws from it, so an entry seen for the
// first time counts as every entry did before plans existed.
struct PlanBook {
    static constexpr int kNoPlan = -1; // counted and recorded, against no allowance

    std::vector<Plan> plans{Plan{}};
    // Entries that do not draw from the first plan: the index of their plan
    // in plans, or kNoPlan.
    QHash<QString, int> entryPlan;

    // The plan an entry draws from: an index into plans, or kNoPlan.
    int planOf(const QString& entry) const
    {
        const int index = entryPlan.value(entry, 0);
        return index >= 0 && index < static_cast<int>(plans.size()) ? index : kNoPlan;
    }
};
