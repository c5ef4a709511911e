#pragma once

#include "log/ConnRecord.h"

#include <cstdint>
#include <optional>
#include <vector>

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

    friend bool operator==(const MonthRecord&, const MonthRecord&) = default;
};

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
