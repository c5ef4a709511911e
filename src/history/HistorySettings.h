#pragma once

#include "accounting/PlanBook.h"
#include "common/DateTime.h"
#include "history/BillingPeriod.h"
#include "history/HistoryRecords.h"
#include "platform/ini/Codepage.h"

#include <QString>
#include <cstdint>
#include <optional>

struct AppOptionsRecord;
class SettingsStore;

// What the history needs of the settings: where the files lie, their character
// set, the closing rules that cut the months, the totals of the month in
// progress, the volume allowance and the plans. Read once; nothing is written.
// The history of one plan (forPlan) shows that plan's volume and the
// connections whose entry draws from it now; the time and the charges of a
// month stay those of every connection.
struct HistorySettings {
    QString mnLogPath;
    QString logPath;
    QString recordPath;
    QString planDaysPath;
    Codepage codepage{"UTF-8"};
    // The closing that owns the time totals cuts the months of the connections.
    BillingPeriod timePeriod{true, 0};
    BillingPeriod telephonePeriod{true, 0};
    BillingPeriod providerPeriod{true, 0};
    BillingPeriod volumePeriod{true, 0};
    std::uint64_t allowanceBytes = 0; // 0: no volume plan
    std::int32_t providerBaseYen = 0; // the provider plan's monthly base fee
    // The month in progress, as last saved: the running totals belong to the
    // billing month of the last closing check (which made any closing due),
    // not to the month of the present day.
    MonthRecord current;
    DateTime now;
    // The plans as the settings file holds them (the first plan's allowance
    // and closing are allowanceBytes and volumePeriod).
    PlanBook plans;
    std::int32_t planId = 0; // the plan shown; 0: every plan

    // These settings for the history of plans.plans[index]: its closing, its
    // allowance and its month in progress.
    HistorySettings forPlan(int index) const;
    // The history shows the connections of the entry.
    bool shows(const QString& entry) const;
    // The plans' ids the history shows.
    std::vector<std::int32_t> planIdsShown() const;
    // The index in plans of the plan of that name, or else of that number
    // (the first plan may have no name); none when no plan is.
    std::optional<int> findPlan(const QString& nameOrNumber) const;
    // A plan as the history names it: its name, or "プラン<number>" without one.
    static QString planLabel(const Plan& plan);

    static HistorySettings read(const SettingsStore& store, const AppOptionsRecord& options,
                                Codepage codepage, DateTime now);
};
