#pragma once
// The threads a format-matching run spreads its slices over, kept from one run to the next:
// starting a thread costs about as much as a slice of the work. Tasks of one priority start in
// the order they are given, the background ones after the others: a task may wait for tasks of
// its priority given before it without ever starving the pool.

#include <QThreadPool>

#include <chrono>
#include <future>
#include <memory>
#include <type_traits>

namespace orvane {

class MatchThreads {
public:
    MatchThreads() = delete;

    // Background work (lists for later, freeing) gives way to the work a pass waits for.
    enum class Priority { background, normal };

    // The value or exception of a task; dropping it waits for the task, as a future of
    // std::async does, so a task never outlives what it reads.
    template <typename T> class Future {
    public:
        Future() = default;
        explicit Future(std::future<T> future) : future_(std::move(future)) {}
        Future(Future&&) noexcept = default;
        Future& operator=(Future&& other) noexcept {
            wait();
            future_ = std::move(other.future_);
            return *this;
        }
        ~Future() { wait(); }

        T get() { return future_.get(); }
        bool valid() const { return future_.valid(); }
        void wait() const {
            if (future_.valid())
                future_.wait();
        }

    private:
        std::future<T> future_;
    };

    // Runs `work` on one of the threads, for work that hands its outcome back by other means.
    template <typename Work> static void start(Work work, Priority priority) {
        pool().start(
            [work = std::move(work)]() mutable {
                enterThread();
                work();
            },
            int(priority));
    }

    // Runs `work` on one of the threads.
    template <typename Work>
    static Future<std::invoke_result_t<Work>> run(Work work, Priority priority = Priority::normal) {
        auto task = std::make_shared<std::packaged_task<std::invoke_result_t<Work>()>>(std::move(work));
        Future<std::invoke_result_t<Work>> future(task->get_future());
        pool().start(
            [task] {
                enterThread();
                (*task)();
            },
            int(priority));
        return future;
    }

    // At quit, before the application object goes: waits up to `timeout` for the tasks given, ends
    // the idle threads and waits for their thread-local state (a collator and its locale), which
    // refers to Qt's globals, to be destroyed. Left idle, a thread would end on its own 30 s after its last task, maybe
    // while the process ends. False when a task was still running; the threads start again on demand.
    static bool finish(std::chrono::milliseconds timeout);

private:
    static QThreadPool& pool();
    // Marks the running thread as one of the pool's until its thread-local state is gone.
    static void enterThread();
};

} // namespace orvane
