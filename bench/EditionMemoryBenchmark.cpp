// The edition's resident memory beside the library's alone: the process holding only the library
// of N plug-ins (`library_MiB`), then the same process once the library window is shown with its
// pictures and its card grid and table have been scrolled through from top to bottom
// (`edition_MiB`), and their ratio (`vs_library`). The plug-ins share 5,000 window pictures, each
// decoded on its own. Sizes from ORVANE_BENCH_PLUGINS, else 1,000, 20,000 and 80,000, smallest
// first: what a size leaves behind weighs on both figures of the next alike.
// Target: the edition within 1.5 × the library alone at every size.

#include "OrvaneCore/cards/ui/PluginCardGrid.h"
#include "OrvaneCore/shell/LibraryDisplaySettings.h"
#include "OrvaneCore/shell/ui/ContentViewWindow.h"
#include "OrvaneCore/shell/ui/FamilyTableView.h"
#include "OrvaneCore/shell/ui/LibraryScreen.h"
#include "bench/support/PicturedWindowServices.h"
#include "bench/support/ResidentMemory.h"
#include "bench/support/SyntheticLibrary.h"
#include "platform/ui/DarkPalette.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QScrollBar>

using namespace orvane;
using orvane::bench::PicturedWindowServices;
using orvane::bench::ResidentMemory;
using orvane::bench::SyntheticLibrary;

namespace {

// Places visited down each view; at each one the pictures in view are decoded and painted.
constexpr int scrollStops = 40;

// From the top of the view to its bottom in even steps, each one's pictures painted.
void scrollThrough(PicturedWindowServices& world, LibraryLayout layout, QAbstractItemView& view) {
    world.settings.setLayoutMode(layout);
    world.quiesce();
    QScrollBar& bar = *view.verticalScrollBar();
    for (int stop = 0; stop <= scrollStops; ++stop) {
        bar.setValue(int(qint64(bar.maximum()) * stop / scrollStops));
        world.quiesce();
    }
    bar.setValue(0);
    world.quiesce();
}

void BM_EditionMemory(benchmark::State& state) {
    QApplication::setPalette(platform::DarkPalette::palette());
    for (auto _ : state) {
        PicturedWindowServices world;
        world.library.setScannedPlugins(world.pictured(SyntheticLibrary::make(int(state.range(0))).plugins));
        const double library = ResidentMemory::heldMiB();
        {
            ContentViewWindow window(world.library, world.windowCollaborators());
            window.resize(1100, 720);
            window.show();
            world.quiesce();
            LibraryScreen& screen = window.libraryBody();
            scrollThrough(world, LibraryLayout::grid, screen.grid());
            scrollThrough(world, LibraryLayout::list, screen.table());
            world.settings.setLayoutMode(LibraryLayout::grid);
            world.quiesce();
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
