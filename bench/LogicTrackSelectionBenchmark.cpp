// What the Logic driver reads around one arrow key of a track selection, on a 200-track project
// with its Mixer shown and five lanes of 2,000 regions (10,000 region elements): the track headers
// and the regions' layout signature, and the selected header's element (the last track's, so the
// walk meets every header). In process and over a real socket, each beside a plain breadth-first
// snapshot walk that makes as many snapshot requests in the same tree in the same run. The target
// is within 1.5× of that plain walk.

#include "bench/support/LogicWalkComparison.h"

#include <cstdlib>

using namespace orvane;
using namespace orvane::logic;

namespace {

void arrowChecks(benchmark::State& state) {
    auto project = sim::logic::LogicProject::manyTracks(200);
    project.selected = 200;
    QList<int> bars;
    for (int bar = 1; bar <= 2000; ++bar)
        bars << bar;
    for (int track = 1; track <= 5; ++track)
        project.regions.insert(track, bars);
    bench::compareWithPlainWalks(state, project,
                                 {
                                     {"arrow_checks",
                                      [](LogicProDriver& driver, const AXNode& window) {
                                          const QList<TrackHeader> headers = driver.trackList().trackHeaders(window);
                                          const QStringList signature =
                                              driver.selection().regionLayoutSignature(window, headers);
                                          if (signature.size() != 10000)
                                              std::abort();
                                          benchmark::DoNotOptimize(signature);
                                      }},
                                     {"selected_header",
                                      [](LogicProDriver& driver, const AXNode& window) {
                                          benchmark::DoNotOptimize(driver.selectedTrackHeaderElement(window));
                                      }},
                                 });
}

} // namespace

BENCHMARK(arrowChecks)->Iterations(5)->Unit(benchmark::kMillisecond);
