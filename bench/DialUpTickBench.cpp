// The dial-up part of a controller tick when nothing changes, with each layer:
// pppd with 10 peers beside many idle processes, and NetworkManager (a mock on
// a private bus) with 10 profiles.
#include "IdleProcesses.h"
#include "fakes/FakeClock.h"
#include "monitor/Ras_.h"
#include "platform/dialup/nm/NetworkManagerDialUp.h"
#include "platform/dialup/pppd/PppdDialUp.h"
#include "platform/dialup/pppd/PppdPidFiles.h"
#include "support/MockNetworkManager.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {

QCoreApplication& application()
{
    static int argc = 1;
    static char name[] = "tessa_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

void tick(Ras_& ras, std::int32_t& number, QString& text, double& lag)
{
    for (int i = 0; i < ras.EntryCount(); ++i) {
        if (ras.SeekEnumConns(ras.EnumEntries(static_cast<std::int16_t>(i)), number, text, lag))
            break;
    }
}

// Each iteration is one tick, half a second after the last on the program's
// clock, so the slow safety reads of /proc come in their true proportion.
void BM_PppdTickNothingChanged(benchmark::State& state)
{
    const QTemporaryDir peers;
    const QTemporaryDir run;
    for (int i = 0; i < 10; ++i) {
        QFile file(peers.filePath(QStringLiteral("isp%1").arg(i)));
        if (file.open(QIODevice::WriteOnly))
            file.write("noauth\n");
    }
    const IdleProcesses extra(static_cast<int>(state.range(0)));
    FakeClock clock;
    PppdDialUp line(clock, {peers.path(), {run.path()}, QStringLiteral("/proc")});
    Ras_ ras(line, clock);
    std::int32_t number = 0;
    QString text;
    double lag = 0;
    for (auto _ : state) {
        clock.advanceMs(500);
        tick(ras, number, text, lag);
        ras.GetEnumEntries98(); // the entry timer's question, at about every other tick
        benchmark::DoNotOptimize(number);
    }
    state.counters["extra_processes"] = extra.count();
}
BENCHMARK(BM_PppdTickNothingChanged)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond);

// For comparison: one whole read of /proc, what every tick cost before.
void BM_PppdWholeProcRead(benchmark::State& state)
{
    const IdleProcesses extra(static_cast<int>(state.range(0)));
    const PppdPidFiles pidFiles(QStringList{QStringLiteral("/nonexistent")});
    const PppdProcessTable table(QStringLiteral("/proc"), QStringLiteral("/nonexistent"), pidFiles,
                                 ::getuid());
    for (auto _ : state)
        benchmark::DoNotOptimize(table.scan());
    state.counters["extra_processes"] = extra.count();
}
BENCHMARK(BM_PppdWholeProcRead)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond);

// range(0): 1 with a connection up (the last profile), 0 idle.
void BM_NetworkManagerTick(benchmark::State& state)
{
    application();
    QString why;
    MockNetworkManager nm;
    if (!MockNetworkManager::available(why) || !nm.start()) {
        state.SkipWithError("needs python3-dbusmock on a private bus: run under "
                            "dbus-run-session with TESSA_PRIVATE_BUS=1");
        return;
    }
    QString last;
    for (int i = 0; i < 10; ++i)
        last = nm.addProfile(QStringLiteral("Mobile %1").arg(i), QStringLiteral("gsm"));
    if (state.range(0) == 1)
        nm.activate(last, QStringLiteral("1"), 2);
    NetworkManagerDialUp line(QDBusConnection::sessionBus());
    QStringList names;
    const bool listed = QTest::qWaitFor(
        [&] {
            line.listEntries(names);
            return names.size() == 10;
        },
        10000);
    if (!listed) {
        state.SkipWithError("the mock's profiles did not arrive");
        return;
    }
    FakeClock clock;
    Ras_ ras(line, clock);
    std::int32_t number = 0;
    QString text;
    double lag = 0;
    for (auto _ : state) {
        clock.advanceMs(500);
        tick(ras, number, text, lag);
        ras.GetEnumEntries98();
        benchmark::DoNotOptimize(number);
    }
    state.counters["connected"] = number == 8192 ? 1 : 0;
}
BENCHMARK(BM_NetworkManagerTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
