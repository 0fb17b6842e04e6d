// The favourites list as the library window sorts it at each refresh: 5,000 families of three
// variants, alphabetically and in a manual order of 10,000 keys (two variants of every family, in
// a shuffled order). The target is under 10 ms per call in either mode.

#include "OrvaneCore/favorites/FavoritesOrder.h"
#include "tests/support/core/LibraryStores.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <algorithm>

using namespace orvane;

namespace {

constexpr int familyCount = 5000;

struct Fixture : orvane::testing::LibraryStores {
    Fixture() {
        QStringList order;
        for (int i = 0; i < familyCount; ++i) {
            const QString base = QStringLiteral("Plug %1 %2").arg(QChar(u'A' + i % 26)).arg(i);
            PluginFamily family{.id = base, .baseName = base, .manufacturer = "Acme"};
            for (const char* code : {"m", "s", "m->s"}) {
                const QString key = QStringLiteral("k%1-%2").arg(i).arg(QString::fromLatin1(code));
                const AudioPlugin variant{.id = key,
                                          .name = base + QStringLiteral(" (%1)").arg(QString::fromLatin1(code)),
                                          .manufacturer = "Acme",
                                          .keyOverride = key};
                // A copy: appending the moved temporary makes GCC's optimiser warn of an uninitialised string.
                family.variants.append(variant);
            }
            order << family.variants[0].componentKey() << family.variants[1].componentKey();
            families.append(std::move(family));
        }
        QRandomGenerator random(20250314);
        std::shuffle(order.begin(), order.end(), random);
        std::shuffle(families.begin(), families.end(), random);
        orderDefaults.set(FavoritesStore::keysDefaultsKey, order);
        ordered = std::make_unique<FavoritesStore>(orderDefaults);
    }

    QList<PluginFamily> families;
    platform::FakeUserDefaults orderDefaults;
    std::unique_ptr<FavoritesStore> ordered;
};

void sorted(benchmark::State& state, FavoriteSortMode mode) {
    Fixture fixture;
    fixture.ordered->setSortMode(mode);
    for (auto _ : state) {
        const QList<PluginFamily> result =
            FavoritesOrder::sorted(fixture.families, FavoriteOrderScope::favorites(), *fixture.ordered, fixture.groups);
        benchmark::DoNotOptimize(result.constData());
    }
    state.counters["families"] = double(fixture.families.size());
}

void BM_SortedAlphabetical(benchmark::State& state) {
    sorted(state, FavoriteSortMode::alphabetical);
}

void BM_SortedCustom(benchmark::State& state) {
    sorted(state, FavoriteSortMode::custom);
}

BENCHMARK(BM_SortedAlphabetical)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortedCustom)->Unit(benchmark::kMillisecond);

} // namespace
