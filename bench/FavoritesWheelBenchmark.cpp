// The favourites wheel on synthetic libraries of 1,000, 5,000 and 20,000 plug-ins (about 5 % of
// them favourites): preparing the wheel at a showing, which reloads the favourite families, and
// one tick of the pointer polling, which runs sixty times a second while the wheel is shown (a
// hit-test and the lookups of the slot under the pointer). A tick must cost a small part of its
// 16 ms; a showing must fit in one frame.

#include "OrvaneCore/favorites/NumpadSlotsStore.h"
#include "OrvaneCore/favorites/PluginChainStore.h"
#include "OrvaneCore/quick/FavoritesWheelController.h"
#include "OrvaneCore/services/ScreenProvider.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "bench/support/SyntheticLibrary.h"
#include "platform/SharedInstance.h"
#include "platform/fakes/FakeHotKeys.h"
#include "platform/fakes/FakePointerState.h"
#include "tests/support/core/LibraryServices.h"
#include "tests/support/core/RecordingFloatingPanel.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cmath>

using namespace orvane;

namespace {

class NoScreens : public ScreenProvider {
public:
    QList<ScreenGeometry> screens() const override { return {}; }
    std::optional<ScreenGeometry> mainScreen() const override { return std::nullopt; }
    QPoint mouseLocation() const override { return {}; }
};

struct Fixture : orvane::testing::LibraryServices {
    explicit Fixture(int count) {
        const bench::SyntheticLibrary::Result made = bench::SyntheticLibrary::make(count);
        library.setScannedPlugins(made.plugins);
        for (const QString& key : made.favoriteKeys)
            favorites.setFavorite(true, key);
        groups.setGroups(made.groups);
    }

    FavoritesWheelController::Collaborators wheel() {
        return {.model = {.defaults = &settings,
                          .favorites = &favorites,
                          .groups = &groups,
                          .chains = &chains,
                          .numpad = &numpad,
                          .thumbnails = &thumbnails,
                          .insertions = &journal},
                .window =
                    [](FavoritesWheelController&) {
                        return FavoritesWheelController::Window{
                            std::make_unique<orvane::testing::RecordingFloatingPanel>()};
                    },
                .screens = &screens,
                .pointer = &pointer,
                .queue = &queue,
                .variants = &variants,
                .reduceMotion = [] { return true; },
                .isOurWindowAt = [](QPoint) { return true; }};
    }

    PluginLibrary library{collaborators()};
    platform::FakeHotKeys backend;
    HotKeyManager hotKeys{backend};
    NumpadSlotsStore numpad{storeDefaults, hotKeys, LibraryStores::journal};
    QTemporaryDir folder;
    PluginChainStore chains{folder.path(), clock, {}, prompter, queue};
    ThumbnailStore thumbnails{storeDefaults, queue};
    platform::FakePointerState pointer;
    NoScreens screens;
    // Families read the shared variant and picture stores.
    platform::SharedInstance<PluginVariantStore>::Scope variantsScope{variants};
    platform::SharedInstance<PluginFormatPreference>::Scope formatsScope{formats};
    platform::SharedInstance<FavoritesStore>::Scope favoritesScope{favorites};
    platform::SharedInstance<ThumbnailStore>::Scope thumbnailsScope{thumbnails};
};

void BM_WheelPrepare(benchmark::State& state) {
    Fixture fixture(int(state.range(0)));
    FavoritesWheelModel model(fixture.library, fixture.wheel().model);
    for (auto _ : state) {
        model.prepare();
        benchmark::DoNotOptimize(model.families().constData());
    }
    state.counters["families"] = double(model.families().size());
}

void BM_WheelHoverTick(benchmark::State& state) {
    Fixture fixture(int(state.range(0)));
    FavoritesWheelController wheel(fixture.library, fixture.wheel());
    fixture.pointer.current.position = {1000, 1000};
    wheel.show();
    // The pointer circles over the ring, entering another slot every few ticks.
    int step = 0;
    for (auto _ : state) {
        const double a = (step++ % 48) * 2 * M_PI / 48;
        fixture.pointer.current.position = {1000 + int(200 * std::cos(a)), 1000 + int(200 * std::sin(a))};
        fixture.queue.advance(FavoritesWheelController::tickInterval);
    }
    benchmark::DoNotOptimize(wheel.model().hoveredSlot());
}

BENCHMARK(BM_WheelPrepare)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WheelHoverTick)->Arg(1000)->Arg(20000)->Unit(benchmark::kMicrosecond);

} // namespace
