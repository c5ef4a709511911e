#pragma once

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
// progress and the volume allowance. Read once; nothing is written.
struct HistorySettings {
    QString mnLogPath;
    QString logPath;
    QString recordPath;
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

    static HistorySettings read(const SettingsStore& store, const AppOptionsRecord& options,
                                Codepage codepage, DateTime now);
};
