#pragma once
// Runs blocking work (scans, DAW sessions, bridge requests, merges) on a worker thread and
// hands its outcome (value or caught exception) back to the main thread through the MainQueue.
// Short work shares one pool; long blocking jobs have a pool of their own so they never starve it.

#include "platform/MainQueue.h"
#include "platform/WorkOutcome.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <type_traits>

namespace orvane::platform {

class Worker {
public:
    enum class Lane { short_, long_ };

    // Runs `work` on a worker of the short pool, then `done(WorkOutcome<R>)` on the main thread,
    // unless `context` was destroyed meanwhile (then nothing runs on the main thread).
    template <typename Work, typename Done>
    requires std::is_invocable_v<Work>
    static void run(const QObject* context, Work work, Done done, MainQueue& queue = MainQueue::shared()) {
        dispatch(Lane::short_, context, std::move(work), std::move(done), queue);
    }

    // The same for blocking jobs that may last long (a DAW session, a capture batch, a bridge request).
    template <typename Work, typename Done>
    requires std::is_invocable_v<Work>
    static void runLong(const QObject* context, Work work, Done done, MainQueue& queue = MainQueue::shared()) {
        dispatch(Lane::long_, context, std::move(work), std::move(done), queue);
    }

    // Short work whose completion takes the value itself and has no context to outlive: a work
    // that throws has its exception logged and its completion dropped.
    template <typename Work, typename Done>
    requires std::is_invocable_v<Work>
    static void run(Work work, Done done, MainQueue& queue = MainQueue::shared()) {
        using R = std::invoke_result_t<Work>;
        run(
            nullptr, std::move(work),
            [done = std::move(done)](WorkOutcome<R> outcome) mutable {
                if (!outcome.isSuccess()) {
                    logDropped(outcome.error());
                    return;
                }
                if constexpr (std::is_void_v<R>)
                    done();
                else
                    done(std::move(outcome.value()));
            },
            queue);
    }

    // Waits until every started work has finished (shutdown and tests).
    static void waitForAll();
    // The same with a limit; false when work was still running at its end.
    static bool waitForAll(std::chrono::milliseconds timeout);

    // The text of a caught error: what() of a standard exception, else a generic sentence.
    static QString describe(std::exception_ptr error);

private:
    template <typename Work, typename Done>
    static void dispatch(Lane lane, const QObject* context, Work work, Done done, MainQueue& queue) {
        using R = std::invoke_result_t<Work>;
        static_assert(std::is_invocable_v<Done, WorkOutcome<R>>, "the completion takes the work's outcome");
        const bool guarded = context != nullptr;
        start(lane, [work = std::move(work), done = std::move(done), guard = QPointer<const QObject>(context), guarded,
                     &queue]() mutable {
            auto outcome = std::make_shared<WorkOutcome<R>>(capture(work));
            queue.post([done = std::move(done), guard, guarded, outcome]() mutable {
                if (guarded && !guard)
                    return;
                done(std::move(*outcome));
            });
        });
    }

    template <typename Work> static WorkOutcome<std::invoke_result_t<Work>> capture(Work& work) {
        using R = std::invoke_result_t<Work>;
        try {
            if constexpr (std::is_void_v<R>) {
                work();
                return WorkOutcome<void>::success();
            } else {
                return WorkOutcome<R>::success(work());
            }
        } catch (...) {
            return WorkOutcome<R>::failure(std::current_exception());
        }
    }

    static void start(Lane lane, std::function<void()> work);
    static void logDropped(std::exception_ptr error);
};

} // namespace orvane::platform
