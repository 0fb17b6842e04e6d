#pragma once
// Runs blocking work (scans, DAW sessions, bridge requests, merges) on a worker thread and
// hands the result back to the main thread through the MainQueue.

#include "platform/MainQueue.h"

#include <chrono>
#include <functional>
#include <memory>
#include <type_traits>

namespace orvane::platform {

class Worker {
public:
    // Runs `work` on a worker thread.
    static void start(std::function<void()> work);

    // Runs `work` on a worker thread, then `done(result)` on the main thread.
    template <typename Work, typename Done>
    static void run(Work work, Done done, MainQueue& queue = MainQueue::shared()) {
        using R = std::invoke_result_t<Work>;
        start([work = std::move(work), done = std::move(done), &queue]() mutable {
            if constexpr (std::is_void_v<R>) {
                work();
                queue.post(std::move(done));
            } else {
                auto result = std::make_shared<R>(work());
                queue.post([done = std::move(done), result]() mutable { done(std::move(*result)); });
            }
        });
    }

    // Waits until every started work has finished (shutdown and tests).
    static void waitForAll();
    // The same with a limit; false when work was still running at its end.
    static bool waitForAll(std::chrono::milliseconds timeout);
};

} // namespace orvane::platform
