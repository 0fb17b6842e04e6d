#pragma once
// Spreads a loop of independent steps over a few threads at once, for work that is already off the
// main thread and long enough to gain by it (a scan reading thousands of bundles). Each step must
// touch only its own results.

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
};

} // namespace orvane::platform
