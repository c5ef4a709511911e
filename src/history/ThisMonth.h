#pragma once

#include "common/DateTime.h"
#include "history/MonthForecast.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

struct HistoryData;
struct HistorySettings;

// The month in progress day by day and where it is heading: the figures of
// each day from the connection records of the month (a log line adds its
// time only), and the forecast of each total to its own closing day.
struct ThisMonth {
    enum Figure { Time, Telephone, Provider, Volume, FigureCount };

    DateTime start; // the month's first day (the time totals' period)
    DateTime end;   // its closing day
    DateTime today;
    std::vector<DateTime> days;
    // Per figure, per day: seconds, yen, yen, bytes (received and sent).
    std::array<std::vector<double>, FigureCount> perDay;
    // Per figure; none for the volume while the month's volume is not known.
    std::array<std::optional<MonthForecast::Projection>, FigureCount> forecast;
    std::uint64_t allowanceBytes = 0;      // 0: no volume plan
    std::optional<double> leftPerDayBytes; // with a plan and a known volume

    static ThisMonth compute(const HistoryData& data, const HistorySettings& settings);
};
