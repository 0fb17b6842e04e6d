#pragma once
// The way from any thread to the main (GUI) thread, where every store and view lives.
// post() runs later on the main thread; postDelayed() after a delay, cancellably; invoke()
// waits for the result, and runs in place when already on the main thread.

#include "platform/Clock.h"
#include "platform/DelayedWork.h"

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <type_traits>

namespace orvane::platform {

class MainQueue {
public:
    virtual ~MainQueue() = default;

    virtual void post(std::function<void()> work) = 0;
    virtual DelayedWork postDelayed(Clock::Duration delay, std::function<void()> work) = 0;
    virtual bool isMainThread() const = 0;

    template <typename F> auto invoke(F&& work) -> std::invoke_result_t<F> {
        using R = std::invoke_result_t<F>;
        if (isMainThread())
            return work();
        std::promise<std::conditional_t<std::is_void_v<R>, bool, R>> promise;
        auto result = promise.get_future();
        post([&] {
            if constexpr (std::is_void_v<R>) {
                work();
                promise.set_value(true);
            } else {
                promise.set_value(work());
            }
        });
        if constexpr (std::is_void_v<R>)
            result.get();
        else
            return result.get();
    }

    static MainQueue& shared();
    static std::unique_ptr<MainQueue> makeShared();
};

} // namespace orvane::platform
