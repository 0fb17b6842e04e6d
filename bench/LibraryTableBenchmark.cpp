// The library table at 20,000 synthetic plug-ins as families, offscreen, pictures cached: a model
// reset, a sort by "Nom" and one by "Fabricant", and the first paint of one 1440 × 900 screen.

#include "OrvaneCore/shell/ui/FamilyTableView.h"
#include "bench/support/PicturedLibrary.h"

#include <benchmark/benchmark.h>

#include <QApplication>

using namespace orvane;
using orvane::bench::PicturedLibrary;

namespace {

// Sets up a shown table view over the library's stores and times changes to it. Each case builds
// its own fixture, whose constructor fills the view, paints it once and runs the pending queue, so
// that this first work stays out of the measurements. The reset and sort cases then alternate
// between two states, which gives each iteration a real change to make.
struct Fixture : PicturedLibrary {
    Fixture() : PicturedLibrary(20000) {
        warm(120);
        view.resize(1440, 900);
        view.show();
        QApplication::processEvents();
        view.setFamilies(families, std::nullopt, false);
        view.viewport()->repaint();
        queue.runPending();
    }

    // The column must have a section in the table, since the result is dereferenced without a
    // check.
    int section(FamilyTableModel::Column column) const { return *view.table().section(column); }

    // The view takes pointers to stores of the base class, which are built before it and destroyed
    // after it.
    FamilyTableView view{{.hidden = &hidden,
                          .favorites = &favorites,
                          .groups = &groups,
                          .variants = &variants,
                          .formats = &formats,
                          .thumbnails = &thumbnails,
                          .insertion = &journal,
                          .queue = &queue}};
};

void BM_ModelReset(benchmark::State& state) {
    Fixture f;
    // The fixture already shows the full list, so the loop starts with the one lacking the first
    // family.
    const QList<PluginFamily> shorter = f.families.mid(1);
    bool flip = false;
    for (auto _ : state) {
        f.view.setFamilies(flip ? f.families : shorter, std::nullopt, false);
        flip = !flip;
    }
    state.counters["families"] = double(f.families.size());
}

void BM_SortByName(benchmark::State& state) {
    Fixture f;
    bool flip = false;
    for (auto _ : state) {
        // The first pass sorts descending, the next ascending, so each call asks for the reverse
        // of the one before.
        f.view.sortByColumn(f.section(FamilyTableModel::Column::name), flip ? Qt::AscendingOrder : Qt::DescendingOrder);
        flip = !flip;
    }
}

void BM_SortByMaker(benchmark::State& state) {
    Fixture f;
    bool flip = false;
    for (auto _ : state) {
        f.view.sortByColumn(f.section(FamilyTableModel::Column::manufacturer),
                            flip ? Qt::AscendingOrder : Qt::DescendingOrder);
        flip = !flip;
    }
}

void BM_FirstPaint(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        state.PauseTiming();
        f.view.setFamilies(f.families.mid(int(state.iterations() % 2)), std::nullopt, false);
        state.ResumeTiming();
        // Only the painting is timed, as the list is set while the clock is paused. Unlike
        // update(), repaint() paints before it returns, so no event loop is needed.
        f.view.viewport()->repaint();
    }
}

BENCHMARK(BM_ModelReset)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SortByName)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SortByMaker)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
