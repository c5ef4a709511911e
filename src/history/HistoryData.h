#pragma once

#include "accounting/Plan.h"
#include "accounting/RollingWindow.h"
#include "history/HistoryRecords.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

struct HistorySettings;

// Everything the history shows, read from the files in one go: the closed
// months of "MnLog.ini" and the month in progress after them, and the
// connections of the record file, preceded by those of the connection log
// from before the record file's first connection. Files that are missing
// give nothing; files that cannot be read (not a regular file, too big,
// unreadable, more than the memory left can hold) and lines that do not parse
// are told in problems; none of them ends the program that reads. With a plan
// chosen in the settings, the months' volume is that plan's and the
// connections are those whose entry draws from it now.
struct HistoryData {
    // No record file or log of so many bytes is read (about 400,000 connections).
    static constexpr qsizetype kMaxConnectionFileBytes = 64 * 1024 * 1024;

    std::vector<MonthRecord> months;
    std::vector<ConnectionRecord> connections; // by start
    QStringList problems;
    // Each plan's bytes per day (by plan id - 1), oldest first; read by addPlanDays.
    std::array<std::vector<DayBytes>, Plan::kMaxPlans> planDays;

    // Without connections the record file and the log are not read.
    static HistoryData load(const HistorySettings& settings, bool connections = true);
    // The parts of load: the months of a file in memory (adding its
    // problems), the connections of the record file and of the log.
    void addMonths(const QByteArray& mnLog, const HistorySettings& settings, const QString& name);
    void addConnections(ConnectionsRead fromRecords, ConnectionsRead fromLog,
                        const HistorySettings& settings);
    // The days of the plans' day file, for the bars of the month in progress.
    void addPlanDays(const HistorySettings& settings);
};
