// The list the Logic edition proposes for a capture inside Logic, which the capture sheet
// recomputes at every change: Logic's 107 built-in plug-ins and 19,893 plug-ins of other makers,
// 10 % of them marked for the capture through Logic and 30 % of everything pictured; beside it, a
// plain filter of the same records on their type and picture followed by the localized sort of
// the names kept, the floor the selection is held to (within twice its time).

#include "LogicOrvane/capture/LogicVisualCapture.h"
#include "LogicOrvane/capture/LogicWindowFinder.h"
#include "LogicOrvane/driver/LogicNativeCatalog.h"
#include "LogicOrvane/driver/LogicPluginTables.h"
#include "bench/support/CaptureServices.h"
#include "bench/support/SyntheticLibrary.h"
#include "platform/fakes/FakeWindowList.h"
#include "platform/text/LocalizedCollator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace orvane;

namespace {

constexpr int otherMakers = 19893;

struct Fixture : orvane::bench::CaptureServices {
    Fixture() {
        for (const logic::LogicPluginTables::Entry& entry : logic::LogicPluginTables::entries())
            natives << AudioPlugin{.id = QStringLiteral("logic-native:%1:%2").arg(entry.type.rawValue(), entry.name),
                                   .name = entry.name,
                                   .manufacturer = QStringLiteral("Logic Pro"),
                                   .detectedType = entry.type,
                                   .location = PluginLocation::dawNative,
                                   .isNativeDAWPlugin = true};
        others = orvane::bench::SyntheticLibrary::make(otherMakers).plugins;
        for (int i = 0; i < others.size(); ++i) {
            if (i % 10 == 0)
                capture.markForDAWCapture(others[i]);
        }
        QSet<QString> pictured;
        for (const QList<AudioPlugin>* list : {&natives, &others}) {
            // Three blocks of ten in every hundred, so the marked are pictured as often as the rest.
            for (int i = 0; i < list->size(); ++i) {
                if (i / 10 % 10 < 3)
                    pictured.insert((*list)[i].visualKey());
            }
        }
        thumbnails.setExisting(pictured);
    }

    // The plain floor: the same records the selection keeps (Audio Units marked, of a type Logic
    // shows, without a picture), their names sorted in the localized order.
    QList<AudioPlugin> plainFilterAndSort() const {
        const platform::LocalizedCollator& collator = platform::LocalizedCollator::current();
        struct Entry {
            const AudioPlugin* plugin;
            platform::LocalizedCollator::SortKey name;
        };
        std::vector<Entry> kept;
        const auto consider = [&](const AudioPlugin& plugin) {
            if (selection.canCapture(plugin.effectiveType()) && !thumbnails.hasThumbnail(plugin))
                kept.push_back({&plugin, collator.sortKey(plugin.name)});
        };
        for (const AudioPlugin& plugin : natives)
            consider(plugin);
        for (const AudioPlugin& plugin : others) {
            if (plugin.componentCodes() && capture.isMarkedForDAWCapture(plugin))
                consider(plugin);
        }
        std::sort(kept.begin(), kept.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
        QList<AudioPlugin> sorted;
        sorted.reserve(qsizetype(kept.size()));
        for (const Entry& entry : kept)
            sorted.append(*entry.plugin);
        return sorted;
    }

    platform::FakeWindowList list{clock};
    ScreenCapture photographs{screen};
    ScreenCapturePermission screenPermission{screen, workspace};
    logic::LogicWindowFinder windows{
        list, [] { return std::optional<qint64>(); }, accessibility, photographs, screenPermission, clock, queue};
    logic::LogicNativeCatalog marks{workspace, storeDefaults};
    logic::LogicVisualCapture selection{{
        .service = capture,
        .thumbnails = thumbnails,
        .journal = journal,
        .marks = marks,
        .defaults = storeDefaults,
        .windows = windows,
        .permission = screenPermission,
        .libraryPlugins = [] { return QList<AudioPlugin>(); },
        .workspace = workspace,
        .queue = queue,
        .runner = {},
    }};
    QList<AudioPlugin> natives;
    QList<AudioPlugin> others;
};

void BM_LogicCapturablePlugins(benchmark::State& state) {
    const Fixture fixture;
    qsizetype selected = 0;
    for (auto _ : state) {
        const QList<AudioPlugin> plugins = fixture.selection.capturablePlugins(fixture.natives, fixture.others, false);
        selected = plugins.size();
        benchmark::DoNotOptimize(plugins.constData());
    }
    state.counters["selected"] = double(selected);
}

void BM_PlainFilterAndLocalizedSort(benchmark::State& state) {
    const Fixture fixture;
    qsizetype kept = 0;
    for (auto _ : state) {
        const QList<AudioPlugin> plugins = fixture.plainFilterAndSort();
        kept = plugins.size();
        benchmark::DoNotOptimize(plugins.constData());
    }
    state.counters["selected"] = double(kept);
}

BENCHMARK(BM_LogicCapturablePlugins)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFilterAndLocalizedSort)->Unit(benchmark::kMillisecond);

} // namespace
