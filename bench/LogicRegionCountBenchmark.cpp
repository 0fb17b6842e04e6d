// The regions of a track counted on its lane, on a 300-track project with its Mixer shown and
// lanes of regions: the walk looks for the lane of a track that has none, examines its 10,000
// elements and stops at its cap (the regions are then not counted). In process and over a real socket, each beside a
// plain breadth-first snapshot walk that makes as many snapshot requests in the same tree in the same run. The target
// is within 1.2× of that plain walk.

#include "LogicOrvane/driver/StackReplacement.h"
#include "bench/support/LogicWalkComparison.h"

#include <cstdlib>

using namespace orvane;
using namespace orvane::logic;

namespace {

void regionCount(benchmark::State& state) {
    auto project = sim::logic::LogicProject::manyTracks(300);
    for (int track = 1; track <= 300; track += 3)
        project.regions.insert(track, {1, 5, 9});
    bench::compareWithPlainWalks(
        state, project,
        {
            {"region_count",
             [](LogicProDriver& driver, const AXNode& window) {
                 const TrackHeader laneless{"Piste 2", "Piste 2 « Piste 2 »", false, false, false};
                 const auto regions = driver.stackReplacement().regionCount(laneless, window);
                 // Stopped at the cap.
                 if (regions)
                     std::abort();
                 benchmark::DoNotOptimize(regions);
             }},
        });
}

} // namespace

BENCHMARK(regionCount)->Iterations(20)->Unit(benchmark::kMillisecond);
