#pragma once
// A capture run's thread waiting for work that the main thread starts and finishes later: `start`
// runs on the main thread with a completion, and the run's thread waits until it is called.
// Never called on the main thread, which would wait for itself.

#include "platform/MainQueue.h"

#include <functional>
#include <future>
#include <memory>
#include <utility>

namespace orvane {

// The value the completion is given.
template <typename Value>
Value awaitOnMain(platform::MainQueue& queue, const std::function<void(std::function<void(Value)>)>& start) {
    Q_ASSERT(!queue.isMainThread());
    auto answer = std::make_shared<std::promise<Value>>();
    std::future<Value> future = answer->get_future();
    queue.invoke([&] { start([answer](Value value) { answer->set_value(std::move(value)); }); });
    return future.get();
}

inline void awaitOnMain(platform::MainQueue& queue, const std::function<void(std::function<void()>)>& start) {
    Q_ASSERT(!queue.isMainThread());
    auto finished = std::make_shared<std::promise<void>>();
    std::future<void> future = finished->get_future();
    queue.invoke([&] { start([finished] { finished->set_value(); }); });
    future.wait();
}

} // namespace orvane
