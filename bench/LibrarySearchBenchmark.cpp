// The families the library window shows, recomputed at each keystroke or filter change, over
// libraries of 1,000, 5,000 and 20,000 plug-ins: no filter, a two-term search, favourites only,
// and one group with its sub-group. The fitted growth is reported after each series.

#include "OrvaneCore/library/PluginLibrary.h"
#include "bench/support/SyntheticLibrary.h"
#include "tests/support/core/LibraryStores.h"

#include <benchmark/benchmark.h>

#include <QSet>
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

    PluginLibrary library{collaborators()};
    QUuid groupID;
};

void displayed(benchmark::State& state, const std::function<void(Fixture&)>& filter) {
    Fixture fixture(int(state.range(0)));
    filter(fixture);
    qsizetype families = 0;
    for (auto _ : state) {
        const QList<PluginFamily> shown = fixture.library.displayedFamilies();
        families = shown.size();
        benchmark::DoNotOptimize(shown.constData());
    }
    state.SetComplexityN(state.range(0));
    state.counters["families"] = double(families);
}

void BM_NoFilter(benchmark::State& state) {
    displayed(state, [](Fixture&) {});
}

// The second keystroke of "warm de" narrows a first term to the delays.
void BM_TwoTermSearch(benchmark::State& state) {
    displayed(state, [](Fixture& f) { f.library.setSearchText(QStringLiteral("warm de")); });
}

void BM_FavoritesOnly(benchmark::State& state) {
    displayed(state, [](Fixture& f) { f.library.setFavoritesOnly(true); });
}

void BM_OneGroup(benchmark::State& state) {
    displayed(state, [](Fixture& f) { f.library.setSelectedGroupID(f.groupID); });
}

#define LIBRARY_SIZES(bm)                                                                                              \
    BENCHMARK(bm)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oAuto)

LIBRARY_SIZES(BM_NoFilter);
LIBRARY_SIZES(BM_TwoTermSearch);
LIBRARY_SIZES(BM_FavoritesOnly);
LIBRARY_SIZES(BM_OneGroup);

} // namespace
