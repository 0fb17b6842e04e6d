// The rack over 5,000 families with 200 favourite groups of 50 keys, offscreen at 1,100 × 800:
// the first paint of a new rack, scrolling one page, and one Down-arrow step (the scroll
// animation ended at once), each with the frame after it.

#include "OrvaneCore/layouts/ui/RackStudioView.h"
#include "OrvaneCore/model/PluginFamily.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "platform/AppPaths.h"
#include "platform/SharedInstance.h"
#include "tests/support/core/LibraryServices.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTemporaryDir>

using namespace orvane;

namespace {

constexpr int familyCount = 5000;
constexpr int groupCount = 200;
constexpr int keysPerGroup = 50;

QString keyOf(int i) {
    // The number is padded to five digits, so 42 gives "aufx-Rk00042-Acme". Groups and plug-ins
    // both take their keys from here, which is what makes a group's keys match the plug-ins below.
    return QStringLiteral("aufx-Rk%1-Acme").arg(i, 5, 10, QLatin1Char('0'));
}

// The constructor fills the groups, then makes the families that rack() hands to every new view.
// Each benchmark builds its own fixture ahead of its loop, so this setup is not timed.
struct Fixture {
    Fixture() {
        thumbnails.start();
        for (int g = 0; g < groupCount; ++g) {
            const std::optional<FavoriteGroup> group =
                stores.groups.createGroup(QStringLiteral("Groupe %1").arg(g), std::nullopt);
            QStringList keys;
            // The step of 101 keeps a group's keys distinct: the last offset is 49 * 101 = 4949,
            // below 5000, so no two wrap onto the same family. Group 1 starts 37, 138, 239, and
            // neighbouring groups are shifted by 37.
            for (int k = 0; k < keysPerGroup; ++k)
                keys << keyOf((g * 37 + k * 101) % familyCount);
            stores.groups.add(keys, group->id);
        }
        for (int i = 0; i < familyCount; ++i)
            plugins << AudioPlugin{.id = keyOf(i),
                                   .name = QStringLiteral("Module %1").arg(i, 5, 10, QLatin1Char('0')),
                                   .manufacturer = "Acme",
                                   .detectedType = PluginType::effect,
                                   .tags = {"Mix", "Bus"},
                                   .format = PluginFormat::au,
                                   .keyOverride = keyOf(i)};
        families = PluginFamily::group(plugins);
    }

    std::unique_ptr<RackStudioView> rack() {
        auto view = std::make_unique<RackStudioView>(RackStudioView::Collaborators{
            stores.journal, thumbnails, stores.hidden, stores.groups, stores.storeDefaults,
            [](const AudioPlugin&, const PluginFamily&) { return QList<platform::MenuItem>(); }});
        view->setFamilies(families);
        view->resize(1100, 800);
        view->show();
        return view;
    }
    void frame(QWidget& view) {
        // render() paints at once, without waiting for the event loop, so the whole frame falls
        // inside the timed section. The image has the view's size and is reused, which keeps its
        // allocation out of the measurement.
        view.render(&image);
        benchmark::DoNotOptimize(image.bits());
    }

    // Members are constructed from top to bottom and destroyed in reverse, so the folder outlives
    // the stores, and each scope ends before the object it refers to. Keep this order when adding
    // a member.
    QTemporaryDir dir;
    // Set before the picture store below reads its folder.
    platform::AppPaths paths{dir.filePath("data"), dir.filePath("Desktop"), dir.filePath("root"), dir.path()};
    platform::SharedInstance<platform::AppPaths>::Scope pathsScope{paths};
    testing::LibraryServices stores;
    ThumbnailStore thumbnails{stores.storeDefaults, stores.queue};
    platform::SharedInstance<PluginFormatPreference>::Scope formatsScope{stores.formats};
    platform::SharedInstance<PluginVariantStore>::Scope variantsScope{stores.variants};
    platform::SharedInstance<FavoritesStore>::Scope favoritesScope{stores.favorites};
    QList<AudioPlugin> plugins;
    QList<PluginFamily> families;
    QImage image{1100, 800, QImage::Format_ARGB32_Premultiplied};
};

void BM_RackFirstPaint(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        auto view = f.rack();
        f.frame(*view);
        state.PauseTiming();
        // Destroying the view here keeps its teardown out of the time; left to the end of the loop
        // body, it would run with the timer on.
        view.reset();
        state.ResumeTiming();
    }
}

void BM_RackScrollPage(benchmark::State& state) {
    Fixture f;
    auto view = f.rack();
    f.frame(*view);
    QScrollBar& bar = *view->verticalScrollBar();
    for (auto _ : state) {
        const int next = bar.value() + bar.pageStep();
        // A step that would pass the end goes back to the top instead. With a maximum of 1000 and
        // pages of 300, the positions are 300, 600, 900, 0.
        bar.setValue(next > bar.maximum() ? 0 : next);
        f.frame(*view);
    }
    state.counters["modules"] = double(view->liveModules().size());
}

void BM_RackDownArrow(benchmark::State& state) {
    Fixture f;
    auto view = f.rack();
    f.frame(*view);
    int steps = 0;
    for (auto _ : state) {
        // The counter rises before the test, so steps 1 to 4999 send Down and step 5000 sends Up.
        QKeyEvent down(QEvent::KeyPress, ++steps % familyCount == 0 ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &down);
        // The event has been handled by the time sendEvent() returns, so the animation can be
        // ended here and the frame shows the final position.
        view->finishScrolling();
        f.frame(*view);
    }
}

BENCHMARK(BM_RackFirstPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RackScrollPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RackDownArrow)->Unit(benchmark::kMillisecond);

} // namespace
