// The quick-search rows read at every keystroke, over libraries of 1,000 to 20,000 plug-ins with
// 50 favourite groups three deep (their names are part of the match text) and 20 effect chains:
// scope all, a one-letter and a two-letter query.

#include "OrvaneCore/favorites/PluginChainStore.h"
#include "OrvaneCore/quick/QuickSearchModel.h"
#include "bench/support/SyntheticLibrary.h"
#include "platform/SharedInstance.h"
#include "tests/support/core/LibraryStores.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

using namespace orvane;
using orvane::bench::SyntheticLibrary;

namespace {

struct Fixture : orvane::testing::LibraryStores {
    explicit Fixture(int count) {
        const SyntheticLibrary::Result made = SyntheticLibrary::make(count);
        library.setScannedPlugins(made.plugins);
        // 50 groups: 17 top-level ones, each with a child, most with a grandchild; each holds
        // 1 % of the plug-ins.
        QList<FavoriteGroup> made50;
        for (int i = 0; i < 50; ++i) {
            FavoriteGroup group{.id = QUuid::createUuid(), .name = QStringLiteral("Groupe %1").arg(i)};
            if (i % 3 != 0)
                group.parentID = made50.last().id;
            for (qsizetype p = i; p < made.plugins.size(); p += 100)
                group.keys << made.plugins[p].componentKey();
            made50 << group;
        }
        groups.setGroups(made50);
        for (int i = 0; i < 20; ++i)
            chains.create(QStringLiteral("Chaîne %1").arg(i), made.plugins.mid(i * 3, 3));
    }

    QTemporaryDir folder;
    PluginChainStore chains{folder.path(), clock, {}, prompter, queue};
    platform::SharedInstance<PluginFormatPreference>::Scope formatsScope{formats};
    platform::SharedInstance<PluginVariantStore>::Scope variantsScope{variants};
    PluginLibrary library{collaborators()};
    platform::FakeUserDefaults quickSettings;
    QuickSearchModel model{library,
                           {.defaults = &quickSettings,
                            .favorites = &favorites,
                            .groups = &groups,
                            .chains = &chains,
                            .variants = &variants,
                            .insert = {},
                            .insertChain = {}}};
};

void itemsFor(benchmark::State& state, const QString& query) {
    Fixture fixture(int(state.range(0)));
    fixture.model.setQuery(query);
    benchmark::DoNotOptimize(fixture.model.items()); // the indexes are made once
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.model.items());
    state.counters["rows"] = double(fixture.model.items().size());
}

void BM_QuickSearchOneLetter(benchmark::State& state) {
    itemsFor(state, QStringLiteral("c"));
}

void BM_QuickSearchTwoLetters(benchmark::State& state) {
    itemsFor(state, QStringLiteral("co"));
}

BENCHMARK(BM_QuickSearchOneLetter)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickSearchTwoLetters)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
