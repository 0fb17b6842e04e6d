// The library's rebuild (computed on a worker, applied on the main thread) with the DAW's VST3/VST2 list: the real
// matching (5,000 Audio Units, 5,000 VST3 and 2,000 VST2 of 200 makers, 50 of them spelled apart, 1,000 manual links),
// the manufacturer groups its aliases make and the sort by name; and the same at twice and four times the size, to see
// how it grows. Each rebuild gets one Audio Unit renamed or named back, so none finds the list shown unchanged and
// keeps it. Then the library's start in process at 80,000 Audio Units: from the scan's records to the first reads of
// the launch and the window (the plug-ins offered, the families shown).

#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/library/PluginListKeys.h"
#include "OrvaneCore/model/NoDAWDriver.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/model/PluginOrdering.h"
#include "bench/support/SyntheticFormatLists.h"
#include "tests/support/core/LibraryServices.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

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

// An edition whose DAW lists no plug-ins of its own, as the Logic edition.
struct Start : orvane::testing::LibraryServices {
    explicit Start(int count)
        : found(std::make_shared<std::vector<AudioPlugin>>()),
          records(PluginOrdering::nameOrder(bench::SyntheticFormatLists::make(count, 0, 0, 0).audioUnits)) {}

    // What the next scan finds: the records are handed over as the scanner gives them, in name order.
    std::shared_ptr<std::vector<AudioPlugin>> found;
    const QList<AudioPlugin> records;
    Orvane::ConfigurationScope configuration{"LogicOrvane", std::make_shared<NoDAWDriver>()};
};

// The processor time of every thread of the process so far.
double processMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1000 + double(t.tv_usec) / 1000; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void BM_Start(benchmark::State& state) {
    Start fixture(int(state.range(0)));
    qsizetype shown = 0;
    double processor = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fixture.found->assign(fixture.records.cbegin(), fixture.records.cend());
        PluginLibrary::Collaborators with = fixture.collaborators();
        with.scanAudioUnits = [found = fixture.found] { return std::move(*found); };
        auto library = std::make_unique<PluginLibrary>(std::move(with));
        const double processorBefore = processMilliseconds();
        state.ResumeTiming();
        bool done = false;
        library->scan([&] { done = true; });
        fixture.queue.runUntil([&] { return done; });
        benchmark::DoNotOptimize(library->plugins().constData());
        shown = library->displayedFamilies().size();
        state.PauseTiming();
        processor += processMilliseconds() - processorBefore;
        if (library->scannedPlugins().size() != fixture.records.size())
            state.SkipWithError("the start lost plug-ins");
        library.reset();
        PluginListKeys::releaseUnused();
        state.ResumeTiming();
    }
    // Every thread's, the workers' included.
    state.counters["processor_ms"] = processor / double(state.iterations());
    state.counters["plugins"] = double(fixture.records.size());
    state.counters["families"] = double(shown);
}
BENCHMARK(BM_Start)->Arg(80000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
