// The history with ten years of months and 100,000 connections: what the
// window does before it shows (read, parse, fill the models, work out the
// month in progress), and what `tessa --history --csv` does besides
// starting the process.
#include "history/ConnectionFilter.h"
#include "history/ConnectionsModel.h"
#include "history/HistoryData.h"
#include "history/HistoryExport.h"
#include "history/HistorySettings.h"
#include "history/MonthsModel.h"
#include "history/ThisMonth.h"
#include "platform/ini/Codepage.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kConnections = 100000;

struct Files {
    QTemporaryDir dir;
    HistorySettings settings;

    // records and logLines: connections in the record file and in the log
    // before it, one every 53 minutes from 1990 on.
    Files(int records, int logLines)
    {
        settings.codepage = Codepage("CP932");
        settings.mnLogPath = dir.filePath("MnLog.ini");
        settings.logPath = dir.filePath("MyLog.log");
        settings.recordPath = dir.filePath("MyLog.csv");
        settings.now = DateTime::fromCivil(2000, 1, 1)
                           .addSeconds(std::int64_t(records + logLines) * 53 * 60 + 3600);
        settings.current = {settings.timePeriod.month(settings.now),
                            true,
                            36000,
                            40,
                            1500,
                            2000,
                            900000000ULL,
                            100000000ULL};
        settings.allowanceBytes = 3000000000ULL;

        QString mn;
        for (int i = 0; i < 120; ++i)
            mn += QStringLiteral("[%1]\r\n接続時間=0031:12:45\r\n回数=%2\r\n電話料金=%3\r\n"
                                 "プロバイダ料金=%4\r\n受信バイト数=%5\r\n送信バイト数=%6\r\n")
                      .arg(199001 + i / 12 * 100 + i % 12)
                      .arg(40 + i % 7)
                      .arg(1500 + i)
                      .arg(2000 + i)
                      .arg(1234567890LL + i)
                      .arg(234567890LL + i);
        write(settings.mnLogPath, settings.codepage.encode(mn));

        DateTime t = DateTime::fromCivil(2000, 1, 1);
        QByteArray log;
        for (int i = 0; i < logLines; ++i, t = t.addSeconds(53 * 60))
            log += settings.codepage.encode(
                QStringLiteral("\"開始[ %1 ]-終了[ %2 ] : 今回時間\u30000000:25:00 // 累計 : "
                               "0012:34:56\"\r\n")
                    .arg(t.toText(), t.addSeconds(1500).toText()));
        write(settings.logPath, log);
        std::vector<ConnectionRecord> rows;
        for (int i = 0; i < records; ++i, t = t.addSeconds(53 * 60))
            rows.push_back({t, t.addSeconds(1500), 1500,
                            i % 3 ? QStringLiteral("プロバイダA") : QStringLiteral("会社, 本社"),
                            1000000ULL + static_cast<std::uint64_t>(i), 200000ULL, 30, 40, 0});
        write(settings.recordPath, HistoryExport::connectionsCsv(rows));
    }

    static void write(const QString& path, const QByteArray& data)
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(data);
    }
};

void BM_WindowModelLoad(benchmark::State& state)
{
    const Files files(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    int rows = 0;
    for (auto _ : state) {
        HistoryData data = HistoryData::load(files.settings);
        ThisMonth month = ThisMonth::compute(data, files.settings);
        MonthsModel months;
        months.setMonths(std::move(data.months));
        ConnectionsModel connections;
        connections.setConnections(std::move(data.connections));
        ConnectionFilter filter(connections);
        rows = filter.rowCount();
        benchmark::DoNotOptimize(month.days.size());
    }
    state.counters["rows"] = rows; // every line read, none skipped
}
// 100,000 records; 100,000 log lines before a record file of none.
BENCHMARK(BM_WindowModelLoad)
    ->Args({kConnections, 0})
    ->Args({0, kConnections})
    ->Unit(benchmark::kMillisecond);

void BM_HistoryCsvConnections(benchmark::State& state)
{
    const Files files(kConnections, 0);
    for (auto _ : state) {
        const HistoryData data = HistoryData::load(files.settings);
        benchmark::DoNotOptimize(HistoryExport::connectionsCsv(data.connections));
    }
}
BENCHMARK(BM_HistoryCsvConnections)->Unit(benchmark::kMillisecond);

void BM_HistoryCsvMonths(benchmark::State& state)
{
    const Files files(kConnections, 0);
    for (auto _ : state) {
        const HistoryData data = HistoryData::load(files.settings, false);
        benchmark::DoNotOptimize(HistoryExport::monthsCsv(data.months));
    }
}
BENCHMARK(BM_HistoryCsvMonths)->Unit(benchmark::kMillisecond);

// Sorting the whole table by a column, as a click on its header does.
void BM_SortConnections(benchmark::State& state)
{
    const Files files(kConnections, 0);
    ConnectionsModel connections;
    connections.setConnections(HistoryData::load(files.settings).connections);
    ConnectionFilter filter(connections);
    for (auto _ : state) {
        filter.sort(ConnectionsModel::Received, Qt::DescendingOrder);
        filter.sort(-1);
    }
}
BENCHMARK(BM_SortConnections)->Unit(benchmark::kMillisecond);

} // namespace
