// The dial-up part of one controller tick on the pppd layer: every listed entry
// is asked in turn until one answers connected (here none is), with a fresh
// look at the system each tick as 500 ms have passed since the last one.
#include "fakes/FakeClock.h"
#include "monitor/Ras_.h"
#include "platform/dialup/pppd/PppdDialUp.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct PeersFolder {
    explicit PeersFolder(int entries)
    {
        for (int i = 0; i < entries; ++i) {
            QFile file(dir.filePath(QStringLiteral("isp%1").arg(i, 3, 10, QChar(u'0'))));
            if (file.open(QIODevice::WriteOnly))
                file.write("noauth\n");
        }
    }
    QTemporaryDir dir;
};

void runTicks(benchmark::State& state, std::int64_t msBetweenQuestions)
{
    const PeersFolder peers(static_cast<int>(state.range(0)));
    const QTemporaryDir run;
    FakeClock clock;
    PppdDialUp line(clock, {peers.dir.path(), {run.path()}, QStringLiteral("/proc")});
    Ras_ ras(line, clock);
    if (ras.EntryCount() != state.range(0))
        state.SkipWithError("peer files not listed");
    std::int32_t number = 0;
    QString text;
    double lag = 0;
    for (auto _ : state) {
        clock.advanceMs(500);
        for (int i = 0; i < ras.EntryCount(); ++i) {
            clock.advanceMs(msBetweenQuestions);
            if (ras.SeekEnumConns(ras.EnumEntries(static_cast<std::int16_t>(i)), number, text, lag))
                break;
        }
        benchmark::DoNotOptimize(number);
    }
    state.counters["entries"] = static_cast<double>(state.range(0));
}

// As the controller runs it: one look at /proc serves the whole tick.
void BM_RasTick(benchmark::State& state)
{
    runTicks(state, 0);
}
BENCHMARK(BM_RasTick)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// For comparison: what a tick would cost with a fresh look per entry.
void BM_RasTickLookPerEntry(benchmark::State& state)
{
    runTicks(state, PppdDialUp::kSnapshotMs);
}
BENCHMARK(BM_RasTickLookPerEntry)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
