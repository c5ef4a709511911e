#pragma once

#include "accounting/PlanBook.h"

#include <QStringList>

// The names the plans are shown under. A plan saved before plans had names
// (the first plan of an older settings file) shows as "プラン1".
namespace PlanNames {

inline QString shown(const Plan& plan)
{
    return plan.name.isEmpty() ? QStringLiteral("プラン%1").arg(plan.id) : plan.name;
}

inline QStringList list(const PlanBook& book)
{
    QStringList names;
    for (const Plan& plan : book.plans)
        names << shown(plan);
    return names;
}

} // namespace PlanNames
