// The Logic driver's three big walks of a 200-track project with its Mixer shown (over 8,000
// elements): the track headers, the inspector's strip and the Mixer's area, in process and over
// a real socket through the simulated Logic's server, each beside a plain breadth-first snapshot
// walk that makes as many snapshot requests in the same tree in the same run. The target is a
// walk within 1.5× of that plain walk.

#include "bench/support/LogicWalkComparison.h"

using namespace orvane;
using namespace orvane::logic;

namespace {

void stripReads(benchmark::State& state) {
    const auto project = sim::logic::LogicProject::manyTracks(200);
    const QRectF frame = project.mainWindow;
    bench::compareWithPlainWalks(
        state, project,
        {
            {"headers", [](LogicProDriver& driver,
                           const AXNode& window) { benchmark::DoNotOptimize(driver.trackHeaders(window)); }},
            {"inspector",
             [&](LogicProDriver& driver, const AXNode& window) {
                 benchmark::DoNotOptimize(driver.inspectorStrip(window, frame));
             }},
            {"mixer",
             [](LogicProDriver& driver, const AXNode& window) { benchmark::DoNotOptimize(driver.mixerArea(window)); }},
        });
}

} // namespace

BENCHMARK(stripReads)->Iterations(5)->Unit(benchmark::kMillisecond);
