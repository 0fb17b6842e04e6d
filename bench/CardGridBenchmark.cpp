// The library's card grid at 20,000 synthetic plug-ins grouped into families, offscreen, in a
// 1440 × 900 view with every picture cached: a model reset with its relayout, painting one screen
// of cards, and scrolling one page down with the new cards painted.

#include "OrvaneCore/cards/ui/PluginCardGrid.h"
#include "bench/support/PicturedLibrary.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>

using namespace orvane;
using orvane::bench::PicturedLibrary;

namespace {

struct Fixture : PicturedLibrary {
    Fixture() : PicturedLibrary(20000) {
        warm(PluginCardModel::pictureMaxPixel);
        grid.resize(1440, 900);
        grid.show();
        QApplication::processEvents();
        grid.setFamilies(families);
        grid.doItemsLayout();
        // The first screen loads its pictures from the cache.
        paint();
        queue.runPending();
    }

    // Into the window's backing store, as a screen update does.
    void paint() { grid.viewport()->repaint(); }

    PluginCardGrid grid{{.hidden = &hidden,
                         .favorites = &favorites,
                         .groups = &groups,
                         .variants = &variants,
                         .formats = &formats,
                         .thumbnails = &thumbnails,
                         .insertion = &journal,
                         .defaults = &storeDefaults,
                         .queue = &queue}};
};

void BM_ResetAndRelayout(benchmark::State& state) {
    Fixture f;
    // Two lists with different ids, so every set is a reset.
    const QList<PluginFamily> all = f.families;
    const QList<PluginFamily> shorter = all.mid(1);
    bool flip = false;
    for (auto _ : state) {
        f.grid.setFamilies(flip ? all : shorter);
        f.grid.doItemsLayout();
        flip = !flip;
    }
    state.counters["families"] = double(all.size());
    f.grid.setFamilies(all);
    f.grid.doItemsLayout();
}

void BM_PaintOneScreen(benchmark::State& state) {
    Fixture f;
    f.grid.verticalScrollBar()->setValue(0);
    for (auto _ : state)
        f.paint();
}

void BM_ScrollOnePage(benchmark::State& state) {
    Fixture f;
    QScrollBar& bar = *f.grid.verticalScrollBar();
    bar.setValue(0);
    for (auto _ : state) {
        const int next = bar.value() + bar.pageStep();
        bar.setValue(next > bar.maximum() ? 0 : next);
        f.paint();
    }
    f.queue.runPending();
}

BENCHMARK(BM_ResetAndRelayout)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaintOneScreen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScrollOnePage)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
