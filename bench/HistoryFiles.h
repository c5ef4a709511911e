#pragma once

#include "history/HistorySettings.h"

#include <QByteArray>
#include <QTemporaryDir>

// Ten years of months in "MnLog.ini" and a given number of connections, in the
// record file and in the log before it, written into a temporary folder, with
// the settings that point the history at them. One connection every 53
// minutes from 2000 on; the month in progress is the one after the last.
struct HistoryFiles {
    static constexpr int kConnections = 100000;

    QTemporaryDir dir;
    HistorySettings settings;

    HistoryFiles(int records, int logLines);

private:
    static void write(const QString& path, const QByteArray& data);
};
