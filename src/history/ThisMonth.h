#pragma once

#include "common/DateTime.h"
#include "history/MonthForecast.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

struct HistoryData;
struct HistorySettings;

// The month in progress day by day and where it is heading. Each figure runs
// over its own billing month, the one its closing cuts (the volume's closing
// day may differ from the charges'): the figures of each day from the
// connection records of that month (a log line adds its time only), and the
// forecast of the total to that month's closing day. The volume per day is
// that of the plans' day file where it has the days, and that of the plans
// the settings show.
struct ThisMonth {
    enum Figure { Time, Telephone, Provider, Volume, FigureCount };

    // One figure's billing month as it stands.
    struct Span {
        DateTime start;             // the month's first day
        DateTime end;               // its closing day, the first day after it
        std::vector<DateTime> days; // from start, before end
        std::vector<double> perDay; // seconds, yen, yen or bytes (received and sent)
        // What the month's total so far holds beyond its records (the
        // connection still in progress, a record not written): it belongs to
        // the month but to no known day, so the chart shows it apart on today.
        double unrecorded = 0;
    };

    DateTime today;
    std::array<Span, FigureCount> spans;
    // Per figure; none for the volume while the month's volume is not known.
    std::array<std::optional<MonthForecast::Projection>, FigureCount> forecast;
    std::uint64_t allowanceBytes = 0;      // 0: no volume plan
    std::optional<double> leftPerDayBytes; // with a plan and a known volume

    static ThisMonth compute(const HistoryData& data, const HistorySettings& settings);
};
