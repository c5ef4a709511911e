// Parsing a scripted line near the 1 MiB limit: many entries, each checked
// against those before it, and events checked against the entries.
#include "platform/dialup/DialUpScript.h"

#include <benchmark/benchmark.h>

namespace {

void parseLargeScript(benchmark::State& state)
{
    const int entries = static_cast<int>(state.range(0));
    QByteArray text;
    for (int i = 0; i < entries; ++i)
        text += "entry e" + QByteArray::number(i) + '\n';
    for (int i = 0; i < entries; ++i)
        text += "at " + QByteArray::number(i) + " 8192 e" + QByteArray::number(i) + '\n';
    for (auto _ : state) {
        QString error;
        benchmark::DoNotOptimize(DialUpScript::parse(text, QStringLiteral("bench"), error));
    }
    state.SetLabel(std::to_string(text.size() / 1024) + " KiB");
}

} // namespace

BENCHMARK(parseLargeScript)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
