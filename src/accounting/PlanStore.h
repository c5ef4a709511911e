#pragma once

#include "accounting/PlanBook.h"

#include <QString>
#include <cstdint>

class SettingsStore;
class c_CostVOL;
class c_Volume;

// Where the book of plans lives in the settings file. The first plan is the
// single volume plan of before: its allowance, alarm and what happens past the
// allowance stay in section CVPLAN through c_CostVOL, its closing day in CVOL
// through c_Volume, and what came with several plans (name, shape, price
// steps, carry-over, data bought, rolling limit, prepaid span) are further
// keys of CVPLAN, written only once they differ from their defaults. Plans 2
// to 8 keep the same keys in CVPLAN<id> and their closing day in CVOL<id> as
// CVOL keeps it (CloseBL, and CloseDay holding the day after the closing
// day). Section CVPLANS says which plans exist, in which order, and which
// entries do not draw from the first plan. A file of a single plan thus reads
// as one plan every entry draws from, and is saved back unchanged.
class PlanStore {
public:
    PlanStore(SettingsStore& store, c_CostVOL& cost, c_Volume& volume);

    // Damaged values read as their defaults; plans and entries the file names
    // by an id outside 2 to 8, or twice, are left out.
    PlanBook load() const;
    // The book as the file holds it, for readers that must not write: the
    // first plan's values of before (allowance, alarm, past the allowance,
    // closing day) are left at their defaults, as c_CostVOL and c_Volume
    // own them (and save them at their end).
    static PlanBook read(const SettingsStore& store);
    // The first plan's values of before go through c_CostVOL's and
    // c_Volume's setters (they save them at their end); the rest is written
    // at once.
    void apply(const PlanBook& book);

    // The sections of plan id's settings and of its month: "CVPLAN" and
    // "CVOL" for the first plan, "CVPLAN<id>" and "CVOL<id>" for the others.
    static QString planSection(std::int32_t id);
    static QString monthSection(std::int32_t id);

private:
    SettingsStore& m_store;
    c_CostVOL& m_cost;
    c_Volume& m_volume;
};
