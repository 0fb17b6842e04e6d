// One redraw of the capture sheet: every value it shows recomputed from the library, the picture
// store and the capture service, for the whole library, one manufacturer and a filter, at 1,000,
// 5,000 and 20,000 plug-ins with 10 % of them hidden and half of them pictured. Then the list the
// Live edition proposes for a capture inside Live, at 5,000 and 20,000 plug-ins of which 500 are
// Live's devices, beside the localized sort of the same names.

#include "AbletonOrvane/capture/LiveVisualCapture.h"
#include "OrvaneCore/capture/CaptureSheetContent.h"
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "bench/support/CaptureServices.h"
#include "bench/support/SyntheticLibrary.h"
#include "platform/text/LocalizedCollator.h"
#include "tests/support/core/LibraryCaptureServices.h"

#include <benchmark/benchmark.h>

using namespace orvane;
using orvane::bench::SyntheticLibrary;

namespace {

struct Fixture : orvane::testing::LibraryCaptureServices {
    explicit Fixture(int count) {
        PluginLibrary::Collaborators with = LibraryStores::collaborators();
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
        return CaptureSheetContent::make({*library, thumbnails, capture, *Orvane::driver()}, maker, filter);
    }

    std::unique_ptr<PluginLibrary> library;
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

// 500 Live devices, then other makers' plug-ins (the VSTs listed with a browser path); 10 % marked
// for the capture through Live, 30 % pictured.
struct LiveFixture : orvane::bench::CaptureServices {
    explicit LiveFixture(int count) {
        constexpr int devices = 500;
        for (int i = 0; i < devices; ++i) {
            AudioPlugin device;
            device.id = device.name = QStringLiteral("Device %1").arg(i);
            device.manufacturer = QStringLiteral("Ableton");
            device.detectedType = i % 3 ? PluginType::effect : PluginType::instrument;
            device.isNativeDAWPlugin = true;
            device.keyOverride = QStringLiteral("live-device-%1").arg(i);
            natives << device;
        }
        others = SyntheticLibrary::make(count - devices).plugins;
        QSet<QString> pictured;
        for (int i = 0; i < others.size(); ++i) {
            AudioPlugin& plugin = others[i];
            if (plugin.format != PluginFormat::au) {
                plugin.browserPath = QStringList{plugin.manufacturer, plugin.name};
                // Its own key as picture key: only the marks below send it through Live.
                plugin.visualKeyOverride = plugin.componentKey();
            }
            if (i % 10 == 0)
                capture.markForDAWCapture(plugin);
        }
        for (const QList<AudioPlugin>* list : {&natives, &others}) {
            for (int i = 0; i < list->size(); ++i) {
                // Three blocks of ten in every hundred, so the marked are pictured as often as the rest.
                if (i / 10 % 10 < 3)
                    pictured.insert((*list)[i].visualKey());
                names << (*list)[i].name;
            }
        }
        thumbnails.setExisting(pictured);
    }

    live::LiveVisualCapture live{capture, thumbnails, journal, workspace, {}};
    QList<AudioPlugin> natives;
    QList<AudioPlugin> others;
    QStringList names;
};

void BM_LiveCapturablePlugins(benchmark::State& state) {
    const LiveFixture fixture(int(state.range(0)));
    qsizetype selected = 0;
    for (auto _ : state) {
        const QList<AudioPlugin> plugins = fixture.live.capturablePlugins(fixture.natives, fixture.others, false);
        selected = plugins.size();
        benchmark::DoNotOptimize(plugins.constData());
    }
    state.counters["selected"] = double(selected);
}

void BM_LiveNamesSorted(benchmark::State& state) {
    const LiveFixture fixture(int(state.range(0)));
    const platform::LocalizedCollator& collator = platform::LocalizedCollator::current();
    for (auto _ : state) {
        const QStringList sorted = collator.sorted(fixture.names);
        benchmark::DoNotOptimize(sorted.constData());
    }
}

#define SHEET_SIZES(bm) BENCHMARK(bm)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)

SHEET_SIZES(BM_WholeLibrary);
SHEET_SIZES(BM_OneManufacturer);
SHEET_SIZES(BM_Filter);

BENCHMARK(BM_LiveCapturablePlugins)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveNamesSorted)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
