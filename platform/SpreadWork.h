#pragma once
// Spreads a loop of independent steps over a few threads at once, for work long enough to gain by
// it (a scan reading thousands of bundles, a search over tens of thousands of records); the caller
// waits until every step is done. Each step must touch only its own results.

#include <cstddef>
#include <functional>

namespace orvane::platform {

class SpreadWork {
public:
    SpreadWork() = delete;

    // Calls `step(i)` once for every i below `count`, on up to eight threads (this one among them)
    // with at least `minStepsPerThread` steps each; returns when all are done. Each thread takes
    // every n-th step, so that uneven steps spread evenly; a thread that cannot be started leaves
    // its steps to this one.
    static void forEach(std::size_t count, std::size_t minStepsPerThread, const std::function<void(std::size_t)>& step);

    // How many contiguous slices forEachSlice() cuts `count` steps into: one per `perSlice` steps,
    // at least one and at most eight.
    static std::size_t sliceCount(std::size_t count, std::size_t perSlice);
    // Calls `run(slice, from, to)` for each of `slices` contiguous ranges [from, to) that together
    // cover the steps below `count` in order, side by side; for work that keeps something per slice.
    static void forEachSlice(std::size_t count, std::size_t slices,
                             const std::function<void(std::size_t slice, std::size_t from, std::size_t to)>& run);
};

} // namespace orvane::platform
