// The maintenance panels and windows over libraries of 10,000 and 20,000 plug-ins: the format
// merge panel's cards for one keystroke (the list is grouped once per library change, which is
// measured apart), the alias panel's names, and the hidden-items window's rows and footer with
// 100 hidden makers and 1,000 hidden plug-ins.

#include "OrvaneCore/layouts/FormatMergeContent.h"
#include "OrvaneCore/layouts/HiddenItemsContent.h"
#include "OrvaneCore/layouts/ManufacturerAliasContent.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "bench/support/SyntheticLibrary.h"
#include "tests/support/core/LibraryStores.h"

#include <benchmark/benchmark.h>

using namespace orvane;
using orvane::bench::SyntheticLibrary;

namespace {

struct Fixture : orvane::testing::LibraryStores {
    explicit Fixture(int count) {
        PluginLibrary::Collaborators with = collaborators();
        with.queue = &queue;
        library = std::make_unique<PluginLibrary>(with);
        library->setScannedPlugins(SyntheticLibrary::make(count).plugins);
        families = PluginFamily::group(library->plugins());
    }

    std::unique_ptr<PluginLibrary> library;
    QList<PluginFamily> families;
};

// Each keystroke of "warm de", in a panel opened on a Warm product.
void BM_MergeCandidatesKeystroke(benchmark::State& state) {
    const Fixture fixture(int(state.range(0)));
    const PluginFamily& source = fixture.families.at(fixture.families.size() / 2);
    const FormatMergeContent::Candidates candidates(fixture.library->plugins(), source);
    const QString typed = QStringLiteral("warm de");
    int length = 0;
    qsizetype shown = 0;
    for (auto _ : state) {
        length = length % typed.size() + 1;
        const FormatMergeContent content = FormatMergeContent::make(candidates, source, typed.left(length), {});
        shown = content.shown.size();
        benchmark::DoNotOptimize(content.shown.constData());
    }
    state.counters["families"] = double(fixture.families.size());
    state.counters["shown"] = double(shown);
}

// Once per library change while the panel is open.
void BM_MergeCandidatesAfterLibraryChange(benchmark::State& state) {
    const Fixture fixture(int(state.range(0)));
    const PluginFamily& source = fixture.families.at(fixture.families.size() / 2);
    for (auto _ : state) {
        const FormatMergeContent::Candidates candidates(fixture.library->plugins(), source);
        benchmark::DoNotOptimize(candidates.matching({}).constData());
    }
}

void BM_AliasCandidatesAfterLibraryChangeAndKeystroke(benchmark::State& state) {
    const Fixture fixture(int(state.range(0)));
    const QString source = fixture.families.first().manufacturer;
    for (auto _ : state) {
        const ManufacturerAliasContent::Candidates candidates(fixture.library->plugins(), source);
        const ManufacturerAliasContent content =
            ManufacturerAliasContent::make(candidates, source, QStringLiteral("au"), std::nullopt);
        benchmark::DoNotOptimize(content.shown.constData());
    }
}

struct HiddenFixture : Fixture {
    explicit HiddenFixture(int count) : Fixture(count) {
        QStringList makers;
        for (const auto& [maker, families] : library->manufacturerEntries())
            makers << maker;
        for (const QString& maker : makers.mid(0, 100))
            hidden.setManufacturer(true, maker);
        const QList<AudioPlugin> plugins = library->plugins();
        for (int i = 0; i < 1000; ++i)
            hidden.setPlugin(true, plugins.at(i * plugins.size() / 1000));
    }
};

// The window's rows and footer from the library's list.
void BM_HiddenItemsRowsAndFooter(benchmark::State& state) {
    const HiddenFixture fixture(int(state.range(0)));
    const QList<AudioPlugin> plugins = fixture.library->plugins();
    qsizetype rows = 0;
    for (auto _ : state) {
        const HiddenItemsContent content = HiddenItemsContent::make(plugins, fixture.hidden);
        rows = content.manufacturers.size() + content.plugins.size();
        benchmark::DoNotOptimize(content.summary.constData());
    }
    state.counters["rows"] = double(rows);
}

// The same with the library's list made again, as at each change the window redraws for.
void BM_HiddenItemsFromLibrary(benchmark::State& state) {
    const HiddenFixture fixture(int(state.range(0)));
    for (auto _ : state) {
        const HiddenItemsContent content = HiddenItemsContent::of(*fixture.library, fixture.hidden);
        benchmark::DoNotOptimize(content.summary.constData());
    }
}

#define PANEL_SIZES(bm) BENCHMARK(bm)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)

PANEL_SIZES(BM_MergeCandidatesKeystroke);
PANEL_SIZES(BM_MergeCandidatesAfterLibraryChange);
PANEL_SIZES(BM_AliasCandidatesAfterLibraryChangeAndKeystroke);
PANEL_SIZES(BM_HiddenItemsRowsAndFooter);
PANEL_SIZES(BM_HiddenItemsFromLibrary);

} // namespace
