/*
 * Runs independent steps on several threads, the caller's among them, and waits for the rest.
 * Slices are built on the same loop: forEachSlice() treats each slice as one step of forEach().
 */
#include "platform/SpreadWork.h"

#include <algorithm>
#include <future>
#include <system_error>
#include <thread>
#include <vector>

namespace orvane::platform {

namespace {

constexpr std::size_t maxThreads = 8;

} // namespace

std::size_t SpreadWork::sliceCount(std::size_t count, std::size_t perSlice) {
    // 10000 steps at 3000 per slice give 3 slices; a count of 0 still gives 1, and a `perSlice` of
    // 0 is taken as 1.
    return std::clamp<std::size_t>(count / std::max<std::size_t>(perSlice, 1), 1, maxThreads);
}

void SpreadWork::forEachSlice(std::size_t count, std::size_t slices,
                              const std::function<void(std::size_t, std::size_t, std::size_t)>& run) {
    // Each slice ends where the next begins, so no step is lost to rounding: 10 steps in 3 slices
    // give [0, 3), [3, 6) and [6, 10).
    forEach(slices, 1, [&](std::size_t slice) { run(slice, count * slice / slices, count * (slice + 1) / slices); });
}

void SpreadWork::forEach(std::size_t count, std::size_t minStepsPerThread,
                         const std::function<void(std::size_t)>& step) {
    const std::size_t byWork = std::max<std::size_t>(count / std::max<std::size_t>(minStepsPerThread, 1), 1);
    // hardware_concurrency() may return 0 when the number is unknown; that counts as 1.
    const std::size_t threads =
        std::min({maxThreads, byWork, std::max<std::size_t>(std::thread::hardware_concurrency(), 1)});
    const auto every = [&](std::size_t first) {
        // With 3 threads, the one starting at 1 takes steps 1, 4, 7 and so on, so no two threads
        // share a step.
        for (std::size_t i = first; i < count; i += threads)
            step(i);
    };
    std::vector<std::future<void>> others;
    std::vector<std::size_t> leftOver;
    for (std::size_t first = 1; first < threads; ++first) {
        try {
            others.push_back(std::async(std::launch::async, every, first));
        } catch (const std::system_error&) {
            leftOver.push_back(first);
        }
    }
    every(0);
    for (const std::size_t first : leftOver)
        every(first);
    // get() waits for the thread and rethrows what a step threw there. `every` refers to this
    // call's locals, so no thread may outlive it.
    for (std::future<void>& other : others)
        other.get();
}

} // namespace orvane::platform
