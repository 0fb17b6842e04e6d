// The cover flow over 20,000 families at 1,280 × 800, offscreen, with the pictures of the cards
// around the centre already loaded: one frame, and one arrow-key step with the frame after it
// (the spring ended at once, so the frame shows the new centre).

#include "OrvaneCore/layouts/ui/CoverFlowView.h"
#include "OrvaneCore/model/PluginFamily.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "bench/support/TemporaryAppPaths.h"
#include "bench/support/WindowPicture.h"
#include "platform/SharedInstance.h"
#include "tests/support/core/LibraryServices.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>

using namespace orvane;

namespace {

constexpr int familyCount = 20000;
// Cards 0 to 39 get a picture. With the start at 20, that leaves 20 pictured cards to the left and
// 19 to the right.
constexpr int picturedCount = 40; // around the cards the benchmark visits
constexpr int startIndex = 20;

// The number is padded to five digits, so 7 gives aufx-Cf00007-Acme. The picture files and the
// plug-ins both take their key from here, which is what pairs a card with its file.
QString keyOf(int i) {
    return QStringLiteral("aufx-Cf%1-Acme").arg(i, 5, 10, QLatin1Char('0'));
}

struct Fixture {
    Fixture() {
        const QString shared = temporary.paths.applicationSupport + "/OrvaneShared/Thumbnails/";
        QDir().mkpath(shared);
        const QByteArray bytes = bench::windowPicture();
        for (int i = 0; i < picturedCount; ++i) {
            QFile file(shared + ThumbnailStore::escapedKey(keyOf(i)) + ".png");
            if (file.open(QIODevice::WriteOnly))
                file.write(bytes);
        }
        thumbnails.start();

        QList<AudioPlugin> plugins;
        plugins.reserve(familyCount);
        // The names are zero-padded too, so their alphabetical order is also their index order,
        // and the pictured cards stay side by side at the front.
        for (int i = 0; i < familyCount; ++i)
            plugins << AudioPlugin{.id = keyOf(i),
                                   .name = QStringLiteral("Effet %1").arg(i, 5, 10, QLatin1Char('0')),
                                   .manufacturer = "Acme",
                                   .detectedType = PluginType::effect,
                                   .format = PluginFormat::au,
                                   .keyOverride = keyOf(i)};
        view.setFamilies(PluginFamily::group(plugins));
        view.resize(1280, 800);
        view.show();
        // The start is reached through the same key events the benchmark sends. They are settled
        // once, after the last one, before the first frame is painted.
        for (int i = 0; i < startIndex; ++i)
            key(Qt::Key_Right);
        view.settle();
        frame();
        // Every picture in view arrives before timing starts.
        stores.queue.runUntil([] { return false; }, std::chrono::milliseconds(1500));
        QApplication::processEvents();
    }

    void key(int code) {
        // sendEvent delivers before it returns and takes no ownership, so the event can live on
        // the stack.
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    }
    void frame() {
        // The image has the size given to the view, 1280 by 800, and is reused, so no frame pays
        // for an allocation.
        view.render(&image);
        benchmark::DoNotOptimize(image.bits());
    }

    bench::TemporaryAppPaths temporary;
    testing::LibraryServices stores;
    // The picture store reads its folders and the merge flag when it is made.
    bool merged = [this] {
        // Members are built in declaration order: this runs once stores exists and before
        // thumbnails is made. Declared below thumbnails, it would set the flag too late.
        stores.storeDefaults.set("sharedVisualsMerged", true);
        return true;
    }();
    ThumbnailStore thumbnails{stores.storeDefaults, stores.queue};
    // The scopes stand between the stores they refer to and the view, so on destruction the view
    // goes first, then the scopes, then the stores.
    platform::SharedInstance<PluginFormatPreference>::Scope formatsScope{stores.formats};
    platform::SharedInstance<PluginVariantStore>::Scope variantsScope{stores.variants};
    platform::SharedInstance<FavoritesStore>::Scope favoritesScope{stores.favorites};
    CoverFlowView view{{stores.journal, thumbnails, stores.hidden, stores.storeDefaults, stores.clock}};
    QImage image{1280, 800, QImage::Format_ARGB32_Premultiplied};
};

void BM_CoverFlowFrame(benchmark::State& state) {
    // Built outside the timed loop, so the files, the grouping and the wait for pictures are not
    // measured. The library may call this function several times to settle its iteration count,
    // and each call builds a new fixture.
    Fixture f;
    for (auto _ : state)
        f.frame();
    state.counters["painted"] = double(f.view.paintedIndexes().size());
}

void BM_CoverFlowArrowKey(benchmark::State& state) {
    Fixture f;
    // Steps alternate between right and left, so the centre moves between two neighbouring cards.
    // Going right only would leave the pictured cards after 19 steps.
    bool right = true;
    for (auto _ : state) {
        f.key(right ? Qt::Key_Right : Qt::Key_Left);
        right = !right;
        f.view.settle();
        f.frame();
    }
}

BENCHMARK(BM_CoverFlowFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoverFlowArrowKey)->Unit(benchmark::kMillisecond);

} // namespace
