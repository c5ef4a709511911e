#pragma once

#include "history/HistoryRecords.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

struct HistorySettings;

// Everything the history shows, read from the files in one go: the closed
// months of "MnLog.ini" and the month in progress after them, and the
// connections of the record file, preceded by those of the connection log
// from before the record file's first connection. Files that are missing
// give nothing; files that cannot be read (not a regular file, too big,
// unreadable) and lines that do not parse are told in problems.
struct HistoryData {
    // No record file or log of so many bytes is read (about 400,000 connections).
    static constexpr qsizetype kMaxConnectionFileBytes = 64 * 1024 * 1024;

    std::vector<MonthRecord> months;
    std::vector<ConnectionRecord> connections; // by start
    QStringList problems;

    // Without connections the record file and the log are not read.
    static HistoryData load(const HistorySettings& settings, bool connections = true);
    // The parts of load, for files already in memory; each adds its problems.
    void addMonths(const QByteArray& mnLog, const HistorySettings& settings, const QString& name);
    void addConnections(const QByteArray& records, const QByteArray& log,
                        const HistorySettings& settings, const QString& recordName,
                        const QString& logName);
};
