#pragma once

#include "history/HistoryRecords.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

// The live state of a running Tessa, as `tessa --status` prints it: the entry
// watched, whether it is connected, the running connection's figures and the
// month's totals as the normal view shows them (finished connections). One
// JSON object on one line; its field names are stable (README, tessa(1)).
struct StatusReport {
    QString home; // the application directory the running Tessa counts into
    QString entry;
    bool connected = false;
    std::int64_t seconds = 0;
    std::int64_t telephoneYen = 0;
    std::int64_t providerYen = 0;
    std::optional<std::uint64_t> receivedBytes;
    std::optional<std::uint64_t> sentBytes;
    int month = 0; // yyyymm of the month the running totals belong to
    std::int64_t monthSeconds = 0;
    std::int64_t monthCount = 0; // finished connections, as monthSeconds
    std::int64_t monthTelephoneYen = 0;
    std::int64_t monthProviderYen = 0;         // the running total the closing writes
    std::int64_t monthProviderWithBaseYen = 0; // with the base fee, as the normal view
    std::optional<std::uint64_t> monthReceivedBytes;
    std::optional<std::uint64_t> monthSentBytes;
    std::int64_t monthVolumeYen = 0;                 // the volume plan's charge past the allowance
    std::optional<std::uint64_t> allowanceBytes;     // none without a volume plan
    std::optional<std::uint64_t> allowanceLeftBytes; // none without a plan or a known volume
    // What is left shared over the volume month's remaining days, today included.
    std::optional<std::uint64_t> allowanceLeftPerDayBytes;

    QByteArray json() const;
    // The month in progress as a row of the history.
    MonthRecord monthRecord() const;
    static std::optional<StatusReport> fromJson(const QByteArray& line);
    // Lines for a person, in the windows' formats.
    QString text() const;
};
