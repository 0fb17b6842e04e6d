// The families the library window shows, recomputed at each keystroke or filter change, over
// libraries of 1,000 to 80,000 plug-ins: no filter, a two-term search, the first keystroke after
// the list changed, favourites only, and one group with its sub-group. Each reports `vs_scan`,
// its time over a plain case-insensitive two-term substring scan of the same names and makers
// measured in the same run, and the fitted growth after each series.

#include "OrvaneCore/library/PluginLibrary.h"
#include "bench/support/SyntheticLibrary.h"
#include "tests/support/core/LibraryStores.h"

#include <benchmark/benchmark.h>

#include <QSet>
#include <chrono>
#include <functional>

using namespace orvane;
using orvane::bench::SyntheticLibrary;

namespace {

struct Fixture : orvane::testing::LibraryStores {
    explicit Fixture(int count) {
        const SyntheticLibrary::Result made = SyntheticLibrary::make(count);
        const QSet<QString> hiddenKeys(made.hiddenKeys.cbegin(), made.hiddenKeys.cend());
        for (const AudioPlugin& plugin : made.plugins) {
            if (hiddenKeys.contains(plugin.componentKey()))
                hidden.setPlugin(true, plugin);
        }
        for (const QString& manufacturer : made.hiddenManufacturers)
            hidden.setManufacturer(true, manufacturer);
        for (const QString& key : made.favoriteKeys)
            favorites.setFavorite(true, key);
        groups.setGroups(made.groups);
        groupID = made.groups.first().id;
        library.setScannedPlugins(made.plugins);
    }

    PluginLibrary library{withQueue(collaborators())};

    PluginLibrary::Collaborators withQueue(PluginLibrary::Collaborators given) {
        given.queue = &queue;
        return given;
    }
    QUuid groupID;
};

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// The reference: each record's name and maker as one line, tested for both terms.
double referenceScanMilliseconds(const QList<AudioPlugin>& plugins) {
    QStringList lines;
    for (const AudioPlugin& plugin : plugins)
        lines << plugin.name + u' ' + plugin.manufacturer;
    const QString first = QStringLiteral("warm");
    const QString second = QStringLiteral("de");
    int rounds = 0;
    qsizetype found = 0;
    const Clock::time_point start = Clock::now();
    while (rounds < 3 || milliseconds(Clock::now() - start) < 50) {
        for (const QString& line : lines) {
            if (line.contains(first, Qt::CaseInsensitive) && line.contains(second, Qt::CaseInsensitive))
                ++found;
        }
        ++rounds;
    }
    benchmark::DoNotOptimize(found);
    return milliseconds(Clock::now() - start) / rounds;
}

void reportRatio(benchmark::State& state, Clock::duration measured, const QList<AudioPlugin>& plugins) {
    const double reference = referenceScanMilliseconds(plugins);
    state.counters["scan_ms"] = reference;
    state.counters["vs_scan"] = milliseconds(measured) / double(state.iterations()) / reference;
}

void displayed(benchmark::State& state, const std::function<void(Fixture&)>& filter) {
    Fixture fixture(int(state.range(0)));
    filter(fixture);
    qsizetype families = 0;
    benchmark::DoNotOptimize(fixture.library.displayedFamilies().constData()); // made once per list
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        const QList<PluginFamily> shown = fixture.library.displayedFamilies();
        families = shown.size();
        benchmark::DoNotOptimize(shown.constData());
    }
    const Clock::duration measured = Clock::now() - start;
    state.SetComplexityN(state.range(0));
    state.counters["families"] = double(families);
    reportRatio(state, measured, fixture.library.scannedPlugins());
}

void BM_NoFilter(benchmark::State& state) {
    displayed(state, [](Fixture&) {});
}

// The second keystroke of "warm de" narrows a first term to the delays.
void BM_TwoTermSearch(benchmark::State& state) {
    displayed(state, [](Fixture& f) { f.library.setSearchText(QStringLiteral("warm de")); });
}

// The same keystroke right after a rebuild changed the list (as after a scan).
void BM_FirstSearchAfterRebuild(benchmark::State& state) {
    Fixture fixture(int(state.range(0)));
    fixture.library.setSearchText(QStringLiteral("warm de"));
    const QList<AudioPlugin> plugins = fixture.library.scannedPlugins();
    Clock::duration measured{};
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // An equal list changes nothing, so the lists alternate.
        fixture.library.setAuPlugins(++round % 2 ? plugins.mid(1) : plugins);
        bool rebuilt = false;
        fixture.library.rebuild(false, [&] { rebuilt = true; });
        if (!fixture.queue.runUntil([&] { return rebuilt; })) {
            state.SkipWithError("the rebuild did not end");
            break;
        }
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        const QList<PluginFamily> shown = fixture.library.displayedFamilies();
        measured += Clock::now() - start;
        benchmark::DoNotOptimize(shown.constData());
    }
    state.SetComplexityN(state.range(0));
    reportRatio(state, measured, plugins);
}

void BM_FavoritesOnly(benchmark::State& state) {
    displayed(state, [](Fixture& f) { f.library.setFavoritesOnly(true); });
}

void BM_OneGroup(benchmark::State& state) {
    displayed(state, [](Fixture& f) { f.library.setSelectedGroupID(f.groupID); });
}

#define LIBRARY_SIZES(bm)                                                                                              \
    BENCHMARK(bm)                                                                                                      \
        ->Arg(1000)                                                                                                    \
        ->Arg(5000)                                                                                                    \
        ->Arg(20000)                                                                                                   \
        ->Arg(80000)                                                                                                   \
        ->Unit(benchmark::kMillisecond)                                                                                \
        ->Complexity(benchmark::oAuto)

LIBRARY_SIZES(BM_NoFilter);
LIBRARY_SIZES(BM_TwoTermSearch);
LIBRARY_SIZES(BM_FirstSearchAfterRebuild);
LIBRARY_SIZES(BM_FavoritesOnly);
LIBRARY_SIZES(BM_OneGroup);

} // namespace
