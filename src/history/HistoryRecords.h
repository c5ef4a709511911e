#pragma once

#include "log/ConnRecord.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// The volume figures of one plan in a month.
struct PlanVolume {
    std::optional<std::uint64_t> receivedBytes;
    std::optional<std::uint64_t> sentBytes;
    std::optional<std::int64_t> volumeYen;

    friend bool operator==(const PlanVolume&, const PlanVolume&) = default;
};

// One billing month of the monthly history, or the month still in progress.
// A figure the history does not hold is unknown (empty), never zero.
struct MonthRecord {
    int month = 0; // yyyymm, the name of the month's section
    bool inProgress = false;
    std::optional<std::int64_t> seconds;
    std::optional<std::int64_t> count;
    std::optional<std::int64_t> telephoneYen;
    std::optional<std::int64_t> providerYen; // the running total the closing writes (no base fee)
    std::optional<std::uint64_t> receivedBytes;
    std::optional<std::uint64_t> sentBytes;
    // providerYen with the monthly base fee of the plan as set now: the normal
    // view's figure for the month in progress.
    // (Given defaults: rows written before these two need not name them.)
    std::optional<std::int64_t> providerWithBaseYen = {};
    std::optional<std::int64_t> volumeYen = {}; // the volume plan's charge past the allowance
    // The figures above are the first plan's; those of the later plans, by
    // plan id, close under keys of their own.
    std::map<std::int32_t, PlanVolume> laterPlans = {};

    friend bool operator==(const MonthRecord&, const MonthRecord&) = default;
};

// The month as one plan's: its volume figures those of plan planId (none
// where the month has none of it).
inline MonthRecord planMonth(MonthRecord m, std::int32_t planId)
{
    if (planId == 1)
        return m;
    const auto found = m.laterPlans.find(planId);
    const PlanVolume p = found == m.laterPlans.end() ? PlanVolume{} : found->second;
    m.receivedBytes = p.receivedBytes;
    m.sentBytes = p.sentBytes;
    m.volumeYen = p.volumeYen;
    return m;
}

// One finished connection, a line of the connection record file or, for the
// time before that file, a line of the connection log (which knows neither the
// entry, nor the volume, nor the charges), with the billing month the loader
// puts it in.
struct ConnectionRecord : ConnRecord::Row {
    int month = 0; // yyyymm; not in the file

    friend bool operator==(const ConnectionRecord&, const ConnectionRecord&) = default;
};

// What reading one file gave.
struct ConnectionsRead {
    std::vector<ConnectionRecord> connections;
    int skippedLines = 0; // lines (records) that did not parse
};
