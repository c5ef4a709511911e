// The history window with ten years of months and 100,000 connections, as the
// menu opens it: through the window's module (loaded on the first open only),
// reading the files (on the window's own thread), building the tabs, shown and
// painted; and the connections table scrolled a page at a time, each step
// painted. Offscreen.
//   bench/tessa_history_window_bench [benchmark options]
#include "HistoryFiles.h"
#include "fakes/FakeFileChooser.h"
#include "ui/HistoryWindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <numeric>
#include <vector>

namespace {

struct Opener {
    HistoryFiles files{HistoryFiles::kConnections, 0};
    FakeFileChooser chooser;
    frmHistory::Context context{[this] { return files.settings; }, chooser};
};

Opener& opener()
{
    static Opener o;
    return o;
}

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

QWidget* openWindow()
{
    if (const std::optional<QString> problem =
            HistoryWindow::show(opener().context, QStringLiteral(TESSA_MODULE_DIR))) {
        std::fprintf(stderr, "%s\n", qPrintable(*problem));
        std::abort();
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("frmHistory") && w->isVisible()) {
            // The window reads its files on a thread of its own: open means read and shown.
            const auto* window = static_cast<const frmHistory*>(w);
            if (!QTest::qWaitFor([window] { return window->isLoaded(); }, 60000) ||
                !QTest::qWaitForWindowExposed(w))
                std::abort();
            QCoreApplication::processEvents(); // what the window queued for after its layout
            w->repaint();
            return w;
        }
    }
    std::abort();
}

void closeWindow(QWidget* w)
{
    w->close(); // it deletes itself, as when the person closes it
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The first open of a process also loads the module and Qt Charts; one
// iteration per run of the program, so run it a few times for a median.
void BM_HistoryWindowFirstOpen(benchmark::State& state)
{
    for (auto _ : state) {
        QWidget* w = openWindow();
        state.PauseTiming();
        closeWindow(w);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HistoryWindowFirstOpen)->Iterations(1)->Unit(benchmark::kMillisecond);

// Every later open: the module is there, the files are read again.
void BM_HistoryWindowOpen(benchmark::State& state)
{
    for (auto _ : state) {
        QWidget* w = openWindow();
        state.PauseTiming();
        closeWindow(w);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HistoryWindowOpen)->Unit(benchmark::kMillisecond);

// The connections table scrolled from the top to the bottom a page at a
// time, each step painted; one iteration is the whole way down. Argument 1:
// sorted by the received bytes first, as after a click on that header.
void BM_HistoryConnectionsScroll(benchmark::State& state)
{
    QWidget* w = openWindow();
    w->findChild<QTabWidget*>()->setCurrentIndex(frmHistory::ConnectionsTab);
    auto* table = w->findChild<QTableView*>(QStringLiteral("connectionsTable"));
    if (state.range(0))
        table->sortByColumn(ConnectionsModel::Received, Qt::DescendingOrder);
    QScrollBar* bar = table->verticalScrollBar();
    std::vector<double> took; // milliseconds of each step
    double worstCpu = 0;      // the worst step's own work, without the time others had the core
    for (auto _ : state) {
        state.PauseTiming();
        bar->setValue(0);
        table->viewport()->repaint();
        state.ResumeTiming();
        while (bar->value() < bar->maximum()) {
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = threadCpuMs();
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
            table->viewport()->repaint();
            const std::chrono::duration<double, std::milli> step =
                std::chrono::steady_clock::now() - start;
            took.push_back(step.count());
            worstCpu = std::max(worstCpu, threadCpuMs() - cpuStart);
        }
    }
    const auto steps = static_cast<double>(took.size());
    std::sort(took.begin(), took.end());
    const auto rank = [&](double share) {
        return took[static_cast<std::size_t>(share * (steps - 1))];
    };
    state.counters["step_ms"] = std::accumulate(took.begin(), took.end(), 0.0) / steps;
    state.counters["p99_ms"] = rank(0.99);
    state.counters["p999_ms"] = rank(0.999);
    state.counters["worst_ms"] = took.back();
    state.counters["worst_cpu_ms"] = worstCpu;
    state.counters["steps"] = steps / static_cast<double>(state.iterations());
    state.counters["rows_per_page"] = bar->pageStep();
    closeWindow(w);
}
BENCHMARK(BM_HistoryConnectionsScroll)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    opener(); // the files are written before anything is timed
    // When the window is chosen, the program has painted its menu already:
    // the fonts for Japanese text are loaded.
    QMenu menu;
    menu.addAction(QStringLiteral("機能設定表示"));
    menu.addAction(QStringLiteral("履歴表示"));
    menu.popup(QPoint(0, 0));
    if (!QTest::qWaitForWindowExposed(&menu))
        return 1;
    menu.repaint();
    menu.hide();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
