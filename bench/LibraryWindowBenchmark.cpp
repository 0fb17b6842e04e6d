// The library window's two reads that follow every change, over 20,000 plug-ins (3 % hidden) with
// 10,000 pictures: the visuals menu's descriptors, built each time the menu opens (target: under
// 30 ms in Release), and the hidden family count shown by the toolbar (target: under 5 ms).

#include "OrvaneCore/shell/ContentView.h"
#include "OrvaneCore/shell/LibraryDisplaySettings.h"
#include "bench/support/CaptureServices.h"
#include "bench/support/SyntheticLibrary.h"

#include <benchmark/benchmark.h>

using namespace orvane;
using orvane::bench::SyntheticLibrary;

namespace {

struct Fixture : orvane::bench::CaptureServices {
    Fixture() {
        const SyntheticLibrary::Result made = SyntheticLibrary::make(20'000);
        library.setScannedPlugins(made.plugins);
        for (int index = 0; index < made.plugins.size(); index += 2)
            thumbnails.markChanged(made.plugins[index].componentKey(), true);
        QHash<QString, QString> hiddenKeys;
        for (const QString& key : made.hiddenKeys)
            hiddenKeys.insert(key, key);
        hidden.assignPlugins(hiddenKeys);
        first = made.plugins.first();
    }

    // Hides the first plug-in, or shows it again; not measured.
    void change(benchmark::State& state) {
        state.PauseTiming();
        corrected = !corrected;
        hidden.setPlugin(corrected, first);
        state.ResumeTiming();
    }

    AudioPlugin first;
    bool corrected = false;

    platform::FakeUserDefaults displayDefaults;
    LibraryDisplaySettings settings{displayDefaults};
    PluginLibrary library{collaborators()};
    ContentView view{library,
                     {.settings = &settings,
                      .capture = &capture,
                      .thumbnails = &thumbnails,
                      .insertions = &journal,
                      .workspace = &workspace,
                      .queue = &queue}};
};

void BM_VisualsMenu(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.view.visualsMenuContent());
}
BENCHMARK(BM_VisualsMenu)->Unit(benchmark::kMillisecond);

// Counted afresh after every change of the hidden items, after which the library makes its visible
// lists again.
void BM_HiddenFamilyCount(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) {
        fixture.change(state);
        benchmark::DoNotOptimize(fixture.library.hiddenFamilyCount());
    }
}
BENCHMARK(BM_HiddenFamilyCount)->Unit(benchmark::kMillisecond);

} // namespace
