// Peak memory of the history's reader on a large damaged record file: a
// "MyLog.csv" of the given size (default 64 MiB, the most the history reads)
// read as `tessa --history --connections` and the history window read it.
// The figure is the process's peak resident size (VmHWM) after the read.
//   build/bench/history_memory_bench [MEGABYTES] [commas|newlines|records]
// commas: one line of nothing but commas; newlines: line ends alone;
// records: the shortest records that parse, one after the other.
// Exit status 1 when the peak is over three times the file plus 50 MB.
#include "PeakMemory.h"
#include "history/HistoryData.h"
#include "history/HistorySettings.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The file of `bytes` bytes of the shape, written a piece at a time so that
// making it takes little memory itself.
bool writeRecords(const QString& path, qint64 bytes, const QByteArray& shape)
{
    QByteArray unit;
    if (shape == "commas")
        unit = ",";
    else if (shape == "newlines")
        unit = "\n";
    else if (shape == "records")
        unit = "2000-01-01 00:00:00,2000-01-01 00:00:01,1,,,,,\r\n";
    else
        return false;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk;
    while (chunk.size() < 64 * 1024)
        chunk += unit;
    for (qint64 left = bytes; left > 0;) {
        const qint64 n = std::min<qint64>(left, chunk.size());
        if (f.write(chunk.constData(), n) != n)
            return false;
        left -= n;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 64;
    const QByteArray shape = argc > 2 ? QByteArray(argv[2]) : QByteArray("commas");
    QTemporaryDir dir;
    HistorySettings settings;
    settings.mnLogPath = dir.filePath(QStringLiteral("MnLog.ini"));
    settings.logPath = dir.filePath(QStringLiteral("MyLog.log"));
    settings.recordPath = dir.filePath(QStringLiteral("MyLog.csv"));
    settings.now = DateTime::fromCivil(2000, 2, 1);
    const qint64 size = megabytes * 1024 * 1024;
    if (!dir.isValid() || !writeRecords(settings.recordPath, size, shape)) {
        std::fprintf(stderr, "cannot write a record file of %s\n", shape.constData());
        return 2;
    }
    const qint64 before = PeakMemory::resident();

    QElapsedTimer clock;
    clock.start();
    const HistoryData data = HistoryData::load(settings);
    const qint64 took = clock.elapsed();
    const qint64 peak = PeakMemory::resident();
    const qint64 limit = PeakMemory::limitFor(size);

    std::printf("MyLog.csv %.1f MB of %s; peak resident %.1f MB (%.1f MB before the read, %.1f "
                "times the file); limit %.1f MB; %lld ms; %zu connections; %s\n",
                PeakMemory::mb(size), shape.constData(), PeakMemory::mb(peak),
                PeakMemory::mb(before), double(peak) / double(size), PeakMemory::mb(limit),
                static_cast<long long>(took), data.connections.size(),
                qPrintable(data.problems.join(QStringLiteral("; "))));
    return peak <= limit ? 0 : 1;
}
