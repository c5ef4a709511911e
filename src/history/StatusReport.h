#pragma once

#include "accounting/PlanFigures.h"
#include "accounting/RollingWindow.h"
#include "history/HistoryRecords.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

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

    // Each plan, in the list's order; the fields above stay the first plan's
    // of before.
    struct PlanStatus {
        QString name;
        bool prepaid = false;
        std::uint64_t usedBytes = 0;
        // In effect: the plan's own, the carry-over and the data bought.
        std::optional<std::uint64_t> allowanceBytes;
        std::uint64_t carriedBytes = 0;
        std::uint64_t boughtBytes = 0;
        std::optional<std::uint64_t> leftBytes;
        std::optional<std::uint64_t> leftPerDayBytes;
        // With a rolling limit: the window's use, and when its oldest day
        // with bytes leaves it, freeing windowFreesBytes.
        std::optional<std::uint64_t> windowLimitBytes;
        std::uint64_t windowUsedBytes = 0;
        std::optional<DateTime> windowEases;
        std::uint64_t windowFreesBytes = 0;
        std::optional<DateTime> prepaidLastDay; // the span's last day
        bool outside = false;                   // now is outside the prepaid span
        bool operator==(const PlanStatus&) const = default;

        static PlanStatus of(const Plan& plan, const QString& name, std::uint64_t used,
                             const PlanFigures& figures, const RollingWindow& window);
    };
    std::vector<PlanStatus> plans;

    QByteArray json() const;
    // The month in progress as a row of the history.
    MonthRecord monthRecord() const;
    static std::optional<StatusReport> fromJson(const QByteArray& line);
    // Lines for a person, in the windows' formats.
    QString text() const;
};
