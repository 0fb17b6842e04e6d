// One format-matching run over 5,000 Audio Units, 5,000 VST3 and 2,000 VST2 of 200 makers with
// 1,000 manual links, beside its floor (the name keys of the same records), with the time of each
// pass; and one save of the manual links when they number 10,000.

#include "OrvaneCore/matching/FormatLinkStore.h"
#include "OrvaneCore/matching/FormatMatcher.h"
#include "OrvaneCore/matching/MatchRun.h"
#include "bench/support/SyntheticFormatLists.h"
#include "platform/JsonUserDefaults.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>

using namespace orvane;

namespace {

// The cases measure matching as a whole, by its name keys alone, and pass by pass, all on the same
// records. They take those from one static result, built by the first caller before its timed loop
// starts and kept for the rest of the process, so neither later cases nor repeated calls of a case
// build it again. The case that saves links stands apart, with a settings file of its own in a
// temporary folder. What is counted after a loop goes into the counters, outside the measured
// time.
const bench::SyntheticFormatLists::Result& lists() {
    static const bench::SyntheticFormatLists::Result result = bench::SyntheticFormatLists::make(5000, 5000, 2000, 1000);
    return result;
}

void BM_Match5000AU5000VST3And2000VST2(benchmark::State& state) {
    const auto& input = lists();
    FormatMatcher::Output output;
    for (auto _ : state) {
        output = FormatMatcher::match(input.audioUnits, input.externals, input.links, {}, {});
        benchmark::DoNotOptimize(output.plugins.constData());
    }
    // These counts describe the last run, which is why the output is declared outside the loop.
    // They show whether a change in time came with a change in what was matched.
    const FormatMatchReport& report = output.report;
    state.counters["merges"] = double(report.merges.size());
    state.counters["alone"] = double(report.externalOnly.size());
    state.counters["newRules"] = double(report.newRuleMerges.size());
    state.counters["aliases"] = double(report.aliases.size());
    state.counters["monoUnmatched"] = double(report.monoUnmatched.size());
    state.counters["doubtful"] = double(report.doubtful.size());
}
// Wall time is used because the default, the processor time of the main thread, would leave out
// work done on other threads.
BENCHMARK(BM_Match5000AU5000VST3And2000VST2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of any run: the name key of each of the 12,000 records, once, on one thread.
void BM_NameKeyFloor(benchmark::State& state) {
    const auto& input = lists();
    for (auto _ : state) {
        for (const QList<AudioPlugin>* plugins : {&input.audioUnits, &input.externals}) {
            for (const AudioPlugin& plugin : *plugins)
                benchmark::DoNotOptimize(FormatMatcher::nameKey(plugin.name));
        }
    }
}
BENCHMARK(BM_NameKeyFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same run, each pass timed on its own (milliseconds per run in the counters).
void BM_MatchPerPass(benchmark::State& state) {
    const auto& input = lists();
    using Clock = std::chrono::steady_clock;
    // All the passes act on one run object in the order of this table, each on the state the ones
    // before it left, so the order must stay that of a real run.
    const std::pair<const char*, void (MatchRun::*)()> passes[] = {
        {"2 pairing", &MatchRun::pairAutomatically},    {"3 vst2", &MatchRun::joinVST2ToVST3},
        {"4 mono", &MatchRun::giveMonoSecondChance},    {"5 keys", &MatchRun::keyUnattached},
        {"6 refresh", &MatchRun::refreshExternalCards}, {"7 links", &MatchRun::applyManualLinks},
        {"8 merge", &MatchRun::mergeIntoCards},         {"9 stereo", &MatchRun::markStereo},
        {"10 report", &MatchRun::finishReport},
    };
    // Keyed by text, so "10 report" sorts after "1 preparation" but before "2 pairing".
    std::map<std::string, double> seconds;
    // The run keeps references to its arguments.
    const QSet<QString> splits;
    const QHash<QString, QString> aliases;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        MatchRun run(input.audioUnits, input.externals, input.links, splits, aliases, QDateTime());
        seconds["1 preparation"] += std::chrono::duration<double>(Clock::now() - start).count();
        for (const auto& [name, pass] : passes) {
            start = Clock::now();
            (run.*pass)();
            seconds[name] += std::chrono::duration<double>(Clock::now() - start).count();
        }
        // Taking the result uses up the run, hence a new one for each iteration. This step counts
        // in the benchmark's own time but in none of the per-pass counters.
        benchmark::DoNotOptimize(std::move(run).result().plugins.constData());
    }
    // The sums are seconds over all iterations: 2 s over 100 iterations gives 1000 * 2 / 100 = 20
    // ms per run.
    for (const auto& [name, total] : seconds)
        state.counters[name] = 1000 * total / double(state.iterations());
}
BENCHMARK(BM_MatchPerPass)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LinkStoreSave10000Links(benchmark::State& state) {
    QTemporaryDir folder;
    platform::JsonUserDefaults defaults(folder.filePath("defaults.json"));
    QVariantMap links;
    // For i = 250 the key is "vst3-Maker_2050-Plug_20250" and the value "aufx-006y-001e", as 250
    // and 50 are written in base 36. The key ends in i itself, so no link overwrites another.
    for (int i = 0; i < 10000; ++i)
        links.insert(QStringLiteral("vst3-Maker_20%1-Plug_20%2").arg(i % 200).arg(i),
                     QStringLiteral("aufx-%1-%2").arg(i, 4, 36, QChar('0')).arg(i % 200, 4, 36, QChar('0')));
    defaults.set(FormatLinkStore::linksKey, links);
    FormatLinkStore store(defaults);
    // The number makes each display name new, so no call repeats the name already stored.
    int round = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.setManufacturerDisplayName(QStringLiteral("Acme %1").arg(++round), {"Acme"}));
    state.counters["links"] = double(store.links().size());
}
BENCHMARK(BM_LinkStoreSave10000Links)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
