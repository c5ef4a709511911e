// What the plans cost a tick: each plan evaluated against its month's bytes,
// and its rolling window against 62 days of bytes per day; and the
// controller's tick itself, the running connection's bytes going to its plan
// and its day and the plans' alarms looking. 1 plan against 8, with the
// allocations made in the ticks counted (there should be none).
#include "accounting/PlanAlarms.h"
#include "accounting/PlanCounting.h"
#include "accounting/PlanDays.h"
#include "accounting/PlanFigures.h"
#include "accounting/RollingWindow.h"
#include "accounting/c_CostTEL.h"
#include "accounting/c_Volume.h"
#include "core/AppOptions.h"
#include "core/SettingsStore.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeProfile.h"
#include "support/FakeInfoPopups.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
std::atomic<std::int64_t> g_allocations{0};
} // namespace

// Counts every allocation of the program; the other benchmarks pay one
// relaxed increment for it.
void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

constexpr std::uint64_t kGB = 1000 * 1000 * 1000;

// Every shape in turn, so 8 plans hold all of them.
Plan planOfShape(int index)
{
    Plan p;
    p.name = QStringLiteral("プラン%1").arg(index + 1);
    p.allowance = 7 * kGB;
    p.rolling.limit = 10 * kGB;
    switch (index % 4) {
    case 0:
        p.over = c_CostVOL::PerBlock;
        p.blockYen = 1000;
        break;
    case 1:
        for (int row = 0; row < Plan::kMaxSteps; ++row)
            p.steps[row] = {static_cast<std::uint64_t>(row + 1) * kGB, 1000 * (row + 1)};
        p.stepCount = Plan::kMaxSteps;
        break;
    case 2:
        p.carryOver = true;
        p.carried = 2 * kGB;
        p.bought = {{1 * kGB, 1000}, {1 * kGB, 1000}};
        break;
    default:
        p.shape = Plan::Shape::Prepaid;
        p.start = DateTime::fromCivil(2026, 12, 1);
        break;
    }
    return p;
}

void BM_PlansTick(benchmark::State& state)
{
    std::vector<Plan> plans;
    for (int i = 0; i < state.range(0); ++i)
        plans.push_back(planOfShape(i));
    DateTime now = DateTime::fromCivil(2026, 12, 14, 10);
    std::vector<DayBytes> days;
    for (std::int64_t d = now.dayNumber() - 61; d <= now.dayNumber(); ++d)
        days.push_back({d, 300 * 1000 * 1000});
    std::uint64_t used = 3 * kGB;
    const std::int64_t before = g_allocations.load();
    for (auto _ : state) {
        now = now.addSeconds(1);
        used += 4096;
        days.back().bytes += 4096;
        for (const Plan& plan : plans) {
            benchmark::DoNotOptimize(PlanFigures::evaluate(plan, used, now));
            benchmark::DoNotOptimize(RollingWindow::evaluate(plan.rolling, days, now));
        }
    }
    state.counters["allocs/tick"] = static_cast<double>(g_allocations.load() - before) /
                                    static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlansTick)->Arg(1)->Arg(8)->Unit(benchmark::kNanosecond);

// The connection in use draws from the last plan; the others have not
// changed, so they cost only the look that finds them as they were.
void BM_PlansCountTick(benchmark::State& state)
{
    DateTime now = DateTime::fromCivil(2026, 12, 14, 10);
    FakeClock clock{now};
    FakeProfile profile;
    AppOptionsRecord options;
    SettingsStore store{profile, QStringLiteral("/bench/"), QStringLiteral("taro"),
                        options.UserDEF};
    FakeInfoPopups popups{clock};
    c_CostTEL tel{store, clock, popups};
    const auto noBox = [](const QString&, int) { return 1; };
    c_Volume volume{store, options, clock, profile, noBox};
    PlanDays days{QStringLiteral("/bench/PlanDays.csv"), [](const QString&) {}};
    PlanBook book;
    book.plans.clear();
    for (int i = 0; i < state.range(0); ++i) {
        book.plans.push_back(planOfShape(i));
        book.plans.back().id = i + 1;
        for (std::int64_t d = now.dayNumber() - 61; d <= now.dayNumber(); ++d)
            days.add(i + 1, DateTime::fromSeconds(d * 24 * 3600), 300 * 1000 * 1000);
    }
    const QString entry = QStringLiteral("E");
    book.entryPlan.insert(entry, static_cast<int>(state.range(0)) - 1);
    PlanCounting counting{book, volume, days, store, profile, clock, noBox};
    PlanAlarms alarms{book, counting, days, tel, popups, [] {}};
    volume.StartCount(LinkCounters{0, 0, 3});
    counting.start(entry);
    std::uint64_t received = 0;
    const std::int64_t before = g_allocations.load();
    for (auto _ : state) {
        now = now.addSeconds(1);
        received += 4096;
        volume.QueryCount(LinkCounters{received, 0, 3});
        counting.tick(now);
        alarms.check(now, true);
    }
    state.counters["allocs/tick"] = static_cast<double>(g_allocations.load() - before) /
                                    static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlansCountTick)->Arg(1)->Arg(8)->Unit(benchmark::kNanosecond);

} // namespace
