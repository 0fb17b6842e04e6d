// What the library sidebar computes when it is drawn, over 10,000 plug-ins of 500 makers with
// 5,000 pictures, 200 plug-ins marked for capture through the DAW and 50 favourite groups: the
// per-maker picture statistics, the manufacturer entries, the type entries and every group's
// count, together (target: under 16 ms in Release). Each build follows a change, as a refresh does,
// so the model counts afresh: a click in the sidebar, which leaves the library its lists, or a type
// correction, after which the library makes them again. A keystroke in the library's search
// changes nothing the sidebar counts: its rows are read again as they were.

#include "OrvaneCore/cards/SidebarModel.h"
#include "OrvaneCore/favorites/PluginChainStore.h"
#include "bench/support/CaptureServices.h"
#include "bench/support/SyntheticLibrary.h"

#include <benchmark/benchmark.h>

using namespace orvane;
using orvane::bench::SyntheticLibrary;

namespace {

struct Fixture : orvane::bench::CaptureServices {
    Fixture() {
        SyntheticLibrary::Result made = SyntheticLibrary::make(10'000);
        for (int index = 0; index < made.plugins.size(); ++index)
            made.plugins[index].manufacturer = QStringLiteral("Maker %1").arg(index % 500);
        library.setScannedPlugins(made.plugins);
        for (int index = 0; index < made.plugins.size(); index += 2)
            thumbnails.markChanged(made.plugins[index].componentKey(), true);
        for (int index = 1; index < 400; index += 2)
            capture.markForDAWCapture(made.plugins[index]);
        QList<FavoriteGroup> groups;
        for (int index = 0; index < 50; ++index) {
            FavoriteGroup group{.id = QUuid::createUuid(), .name = QStringLiteral("Groupe %1").arg(index)};
            if (index % 5 != 0)
                group.parentID = groups[index - index % 5].id;
            for (int member = index * 20; member < index * 20 + 20; ++member)
                group.keys.append(made.plugins[member].componentKey());
            groups.append(group);
        }
        this->groups.setGroups(groups);
        // Every line of the tree is built, with its count.
        for (const FavoriteGroup& group : groups)
            this->groups.setExpanded(true, group.id);
        first = made.plugins.first();
    }

    // Shows the chains or the library again, as a click does; not measured.
    void click(benchmark::State& state) {
        state.PauseTiming();
        library.setShowChains(!library.showChains());
        state.ResumeTiming();
    }
    // Corrects the first plug-in's type, or takes the correction back; not measured.
    void correct(benchmark::State& state) {
        state.PauseTiming();
        corrected = !corrected;
        types.setOverride(corrected ? std::optional(PluginType(PluginType::instrument)) : std::nullopt, first);
        state.ResumeTiming();
    }
    // Types a letter into the library's search, or takes it back; not measured.
    void type(benchmark::State& state) {
        state.PauseTiming();
        library.setSearchText(library.searchText().isEmpty() ? QStringLiteral("a") : QString());
        state.ResumeTiming();
    }
    // Every row with its count, as the sidebar reads them.
    void rows() {
        benchmark::DoNotOptimize(model.allPluginsRow());
        benchmark::DoNotOptimize(model.favoritesRow());
        benchmark::DoNotOptimize(model.typeRows());
        for (const PluginLibrary::ManufacturerEntry& entry : model.filteredManufacturers({}))
            benchmark::DoNotOptimize(model.manufacturerRow(entry));
        benchmark::DoNotOptimize(model.groupLines());
    }
    void build() {
        const SidebarModel::PluginLists lists = model.pluginLists();
        benchmark::DoNotOptimize(model.visualStatsByManufacturer(lists.visible, lists.hidden));
        benchmark::DoNotOptimize(library.manufacturerEntries());
        benchmark::DoNotOptimize(library.typeEntries());
        benchmark::DoNotOptimize(model.groupLines());
    }

    PluginChainStore chains{folder.filePath("chains"), clock, {}, prompter, queue};
    PluginLibrary library{collaborators()};
    AudioPlugin first;
    bool corrected = false;
    SidebarModel model{library,
                       {.groups = &groups,
                        .favorites = &favorites,
                        .chains = &chains,
                        .capture = &capture,
                        .thumbnails = &thumbnails,
                        .formatLinks = &links,
                        .journal = &journal,
                        .queue = &queue}};
};

void BM_SidebarBuild(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) {
        fixture.click(state);
        fixture.build();
    }
}
BENCHMARK(BM_SidebarBuild)->Unit(benchmark::kMillisecond);

void BM_SidebarBuildAfterCorrection(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) {
        fixture.correct(state);
        fixture.build();
    }
}
BENCHMARK(BM_SidebarBuildAfterCorrection)->Unit(benchmark::kMillisecond);

void BM_SidebarRowsAfterSearch(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) {
        fixture.type(state);
        fixture.rows();
    }
}
BENCHMARK(BM_SidebarRowsAfterSearch)->Unit(benchmark::kMillisecond);

// The statistics alone, which the manufacturer menu computes when it opens.
void BM_SidebarStatistics(benchmark::State& state) {
    Fixture fixture;
    const SidebarModel::PluginLists lists = fixture.model.pluginLists();
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.model.visualStatsByManufacturer(lists.visible, lists.hidden));
}
BENCHMARK(BM_SidebarStatistics)->Unit(benchmark::kMillisecond);

// The parts of a build after a click, one at a time.
void BM_SidebarPart(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) {
        fixture.click(state);
        switch (state.range(0)) {
        case 0:
            benchmark::DoNotOptimize(fixture.model.pluginLists());
            break;
        case 1:
            benchmark::DoNotOptimize(fixture.library.manufacturerEntries());
            break;
        case 2:
            benchmark::DoNotOptimize(fixture.library.typeEntries());
            break;
        default:
            benchmark::DoNotOptimize(fixture.model.groupLines());
        }
    }
}
BENCHMARK(BM_SidebarPart)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace
