// The edition's resident memory beside the library's alone: the process holding only the library
// of N plug-ins (`library_MiB`), then the same process once the library window is shown with its
// pictures and its card grid and table have been scrolled through from top to bottom
// (`edition_MiB`), and their ratio (`vs_library`). The plug-ins share 5,000 window pictures, each
// decoded on its own. Sizes from ORVANE_BENCH_PLUGINS, else 1,000, 20,000 and 80,000, smallest
// first: what a size leaves behind weighs on both figures of the next alike.
// Target: the edition within 1.5 × the library alone at every size.

#include "OrvaneCore/cards/ui/PluginCardGrid.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/shell/LibraryDisplaySettings.h"
#include "OrvaneCore/shell/ui/ContentViewWindow.h"
#include "OrvaneCore/shell/ui/FamilyTableView.h"
#include "OrvaneCore/shell/ui/LibraryScreen.h"
#include "bench/support/CaptureServices.h"
#include "bench/support/ResidentMemory.h"
#include "bench/support/SyntheticLibrary.h"
#include "bench/support/WindowPicture.h"
#include "platform/AppPaths.h"
#include "platform/SharedInstance.h"
#include "platform/ui/DarkPalette.h"
#include "tests/OrvaneCore/shell/ui/LibraryWindowServices.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QThread>

#include <memory>
#include <unistd.h>

using namespace orvane;
using orvane::bench::ResidentMemory;
using orvane::bench::SyntheticLibrary;

namespace {

constexpr int pictureCount = 5'000;
// Places visited down each view; at each one the pictures in view are decoded and painted.
constexpr int scrollStops = 40;

QString pictureKey(int i) {
    return QStringLiteral("picture-%1").arg(i);
}

// Turns the event loop and the stores' queue until nothing was posted for a tenth of a second:
// the pictures asked for have been decoded, delivered and painted.
void quiesce(platform::ManualMainQueue& queue) {
    QElapsedTimer since;
    since.start();
    for (int quiet = 0; quiet < 20 && since.elapsed() < 30'000;) {
        QApplication::processEvents(QEventLoop::AllEvents);
        quiet = queue.runPending() == 0 ? quiet + 1 : 0;
        QThread::msleep(5);
    }
}

// Installed before the picture store is made: it reads its folder from them.
struct ProgramSetting {
    std::shared_ptr<DAWDriver> driver = orvane::bench::CaptureServices::capturingDriver();
    Orvane::ConfigurationScope configuration{QStringLiteral("LogicOrvane"), driver};
    QTemporaryDir home;
    platform::AppPaths appPaths = [this] {
        platform::AppPaths inside;
        inside.applicationSupport = home.filePath("data");
        return inside;
    }();
    platform::SharedInstance<platform::AppPaths>::Scope pathsScope{appPaths};
};

// The library of `count` plug-ins and the pictures on disk (one PNG linked under 5,000 names),
// with the stores installed where the views reach the shared ones.
struct Library : ProgramSetting, orvane::testing::LibraryWindowServices {
    explicit Library(int count) {
        const QString folder = thumbnails.directory();
        QDir().mkpath(folder);
        const QString first = folder + ThumbnailStore::escapedKey(pictureKey(0)) + ".png";
        if (QFile file(first); file.open(QIODevice::WriteOnly))
            file.write(orvane::bench::windowPicture());
        for (int i = 1; i < pictureCount; ++i) {
            const QString name = folder + ThumbnailStore::escapedKey(pictureKey(i)) + ".png";
            (void)::link(QFile::encodeName(first).constData(), QFile::encodeName(name).constData());
        }
        thumbnails.start();
        QList<AudioPlugin> plugins = SyntheticLibrary::make(count).plugins;
        for (int i = 0; i < plugins.size(); ++i)
            plugins[i].visualKeyOverride = pictureKey(i % pictureCount);
        library.setScannedPlugins(plugins);
    }

    platform::SharedInstance<ThumbnailStore>::Scope thumbnailsScope{thumbnails};
    platform::SharedInstance<PluginVariantStore>::Scope variantsScope{variants};
    platform::SharedInstance<PluginFormatPreference>::Scope formatsScope{formats};
    platform::SharedInstance<FavoritesStore>::Scope favoritesScope{favorites};
    platform::SharedInstance<FavoriteGroupsStore>::Scope groupsScope{groups};
    platform::SharedInstance<InsertionCenter>::Scope journalScope{journal};
    platform::SharedInstance<AccessibilityPermission>::Scope permissionScope{permission};
    PluginLibrary library{LibraryServices::collaborators()};
};

// From the top of the view to its bottom in even steps, each one's pictures painted.
void scrollThrough(Library& world, LibraryLayout layout, QAbstractItemView& view) {
    world.settings.setLayoutMode(layout);
    quiesce(world.queue);
    QScrollBar& bar = *view.verticalScrollBar();
    for (int stop = 0; stop <= scrollStops; ++stop) {
        bar.setValue(int(qint64(bar.maximum()) * stop / scrollStops));
        quiesce(world.queue);
    }
    bar.setValue(0);
    quiesce(world.queue);
}

void BM_EditionMemory(benchmark::State& state) {
    QApplication::setPalette(platform::DarkPalette::palette());
    for (auto _ : state) {
        Library world(int(state.range(0)));
        const double library = ResidentMemory::heldMiB();
        {
            ContentViewWindow window(world.library, world.windowCollaborators());
            window.resize(1100, 720);
            window.show();
            quiesce(world.queue);
            LibraryScreen& screen = window.libraryBody();
            scrollThrough(world, LibraryLayout::grid, screen.grid());
            scrollThrough(world, LibraryLayout::list, screen.table());
            world.settings.setLayoutMode(LibraryLayout::grid);
            quiesce(world.queue);
            const double edition = ResidentMemory::heldMiB();
            state.counters["library_MiB"] = library;
            state.counters["edition_MiB"] = edition;
            state.counters["vs_library"] = edition / library;
        }
    }
}

const bool registered = [] {
    benchmark::internal::Benchmark* bench = benchmark::RegisterBenchmark("BM_EditionMemory", BM_EditionMemory);
    bench->Iterations(1)->Unit(benchmark::kMillisecond);
    if (const int asked = qEnvironmentVariableIntValue("ORVANE_BENCH_PLUGINS"); asked > 0)
        bench->Arg(asked);
    else
        bench->Arg(1'000)->Arg(20'000)->Arg(80'000);
    return true;
}();

} // namespace
