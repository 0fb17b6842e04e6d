// The library's rebuild (computed on a worker, applied on the main thread) with the DAW's VST3/VST2 list: the real
// matching (5,000 Audio Units, 5,000 VST3 and 2,000 VST2 of 200 makers, 50 of them spelled apart, 1,000 manual links),
// the manufacturer groups its aliases make and the sort by name; and the same at twice and four times the size, to see
// how it grows. Each rebuild gets one Audio Unit renamed or named back, so none finds the list shown unchanged and
// keeps it.

#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "bench/support/SyntheticFormatLists.h"
#include "tests/support/core/LibraryServices.h"

#include <benchmark/benchmark.h>

using namespace orvane;

namespace {

struct Library : orvane::testing::LibraryServices {
    explicit Library(int scale) {
        const auto lists = bench::SyntheticFormatLists::make(5000 * scale, 5000 * scale, 2000 * scale, 1000 * scale);
        for (auto link = lists.links.cbegin(); link != lists.links.cend(); ++link)
            storedLinks.insert(link.key(), link.value());
        storeDefaults.set(FormatLinkStore::linksKey, storedLinks);
        linkStore = std::make_unique<FormatLinkStore>(storeDefaults);
        PluginLibrary::Collaborators with = collaborators();
        with.formatLinks = linkStore.get();
        library = std::make_unique<PluginLibrary>(std::move(with));
        library->setAuPlugins(lists.audioUnits);
        library->setExternalPlugins(lists.externals);
        audioUnits = lists.audioUnits;
        renamed = lists.audioUnits;
        renamed.first().name += QStringLiteral(" X");
        expected = lists.audioUnits.size() + lists.externals.size();
    }

    QList<AudioPlugin> audioUnits, renamed;
    bool flip = false;
    QVariantMap storedLinks;
    std::unique_ptr<FormatLinkStore> linkStore;
    std::unique_ptr<PluginLibrary> library;
    qsizetype expected = 0;
};

void BM_Rebuild(benchmark::State& state) {
    Library fixture(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        fixture.flip = !fixture.flip;
        fixture.library->setAuPlugins(fixture.flip ? fixture.renamed : fixture.audioUnits);
        state.ResumeTiming();
        bool done = false;
        fixture.library->rebuild(true, [&] { done = true; });
        fixture.queue.runUntil([&] { return done; });
        benchmark::DoNotOptimize(fixture.library->scannedPlugins().constData());
    }
    if (fixture.library->scannedPlugins().size() != fixture.expected)
        state.SkipWithError("the rebuild lost plug-ins");
    state.counters["plugins"] = double(fixture.library->scannedPlugins().size());
    state.counters["groups"] = double(fixture.library->manufacturerGroups().groups.size());
    state.counters["merges"] = double(fixture.library->formatReport()->merges.size());
}
BENCHMARK(BM_Rebuild)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
