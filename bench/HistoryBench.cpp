// The history with ten years of months and 100,000 connections: what the
// window does before it shows (read, parse, fill the models, work out the
// month in progress), and what `tessa --history --csv` does besides
// starting the process.
#include "HistoryFiles.h"
#include "history/ConnectionFilter.h"
#include "history/ConnectionsModel.h"
#include "history/HistoryData.h"
#include "history/HistoryExport.h"
#include "history/MonthsModel.h"
#include "history/ThisMonth.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kConnections = HistoryFiles::kConnections;

void BM_WindowModelLoad(benchmark::State& state)
{
    const HistoryFiles files(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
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
        benchmark::DoNotOptimize(month.spans[ThisMonth::Time].days.size());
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
    const HistoryFiles files(kConnections, 0);
    for (auto _ : state) {
        const HistoryData data = HistoryData::load(files.settings);
        benchmark::DoNotOptimize(HistoryExport::connectionsCsv(data.connections));
    }
}
BENCHMARK(BM_HistoryCsvConnections)->Unit(benchmark::kMillisecond);

void BM_HistoryCsvMonths(benchmark::State& state)
{
    const HistoryFiles files(kConnections, 0);
    for (auto _ : state) {
        const HistoryData data = HistoryData::load(files.settings, false);
        benchmark::DoNotOptimize(HistoryExport::monthsCsv(data.months));
    }
}
BENCHMARK(BM_HistoryCsvMonths)->Unit(benchmark::kMillisecond);

// Sorting the whole table by a column, as a click on its header does.
void BM_SortConnections(benchmark::State& state)
{
    const HistoryFiles files(kConnections, 0);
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
