// One redraw of the capture sheet: every value it shows recomputed from the library, the picture
// store and the capture service, for the whole library, one manufacturer and a filter, at 1,000,
// 5,000 and 20,000 plug-ins with 10 % of them hidden and half of them pictured.

#include "OrvaneCore/capture/CaptureSheetContent.h"
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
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
        const QList<AudioPlugin> plugins = SyntheticLibrary::make(count).plugins;
        QSet<QString> pictured;
        for (int i = 0; i < plugins.size(); ++i) {
            if (i % 10 == 0)
                hidden.setPlugin(true, plugins[i]);
            if (i % 2 == 0)
                pictured.insert(plugins[i].visualKey());
        }
        thumbnails.setExisting(pictured);
        library->setScannedPlugins(plugins);
        manufacturer = plugins.first().manufacturer;
    }

    CaptureSheetContent redraw(const std::optional<QString>& maker, const std::optional<CaptureFilter>& filter) const {
        return CaptureSheetContent::make({*library, thumbnails, service, *Orvane::driver()}, maker, filter);
    }

    std::unique_ptr<PluginLibrary> library;
    ThumbnailStore thumbnails{storeDefaults, queue};
    VisualCaptureService service{{.defaults = &storeDefaults,
                                  .thumbnails = &thumbnails,
                                  .favorites = &favorites,
                                  .variants = &variants,
                                  .runner = [](const QList<AudioPlugin>&, bool) {},
                                  .prompter = &prompter,
                                  .queue = &queue}};
    QString manufacturer;
};

void sheet(benchmark::State& state, const std::optional<QString>& maker, bool filtered) {
    const Fixture fixture(int(state.range(0)));
    const std::optional<CaptureFilter> filter =
        filtered ? std::optional<CaptureFilter>(CaptureFilter{
                       QStringLiteral("Effet"),
                       [](const AudioPlugin& plugin) { return plugin.effectiveType() == PluginType::effect; }})
                 : std::nullopt;
    int eligible = 0;
    for (auto _ : state) {
        const CaptureSheetContent content = fixture.redraw(maker ? fixture.manufacturer : maker, filter);
        eligible = content.eligibleCount;
        benchmark::DoNotOptimize(content.title.constData());
    }
    state.counters["eligible"] = eligible;
}

void BM_WholeLibrary(benchmark::State& state) {
    sheet(state, std::nullopt, false);
}

void BM_OneManufacturer(benchmark::State& state) {
    sheet(state, QString(), false);
}

void BM_Filter(benchmark::State& state) {
    sheet(state, std::nullopt, true);
}

#define SHEET_SIZES(bm) BENCHMARK(bm)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)

SHEET_SIZES(BM_WholeLibrary);
SHEET_SIZES(BM_OneManufacturer);
SHEET_SIZES(BM_Filter);

} // namespace
