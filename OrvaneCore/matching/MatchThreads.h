#pragma once
// The threads a format-matching run spreads its slices over, kept from one run to the next:
// starting a thread costs about as much as a slice of the work. Tasks of one priority start in
// about the order they are given, the background ones after the others. A task that waits for
// another that has not started runs it itself: however few the threads and whatever order the
// pool takes its tasks in, waiting never starves the pool.

#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <type_traits>
#include <vector>

namespace orvane {

class MatchThreads {
public:
    MatchThreads() = delete;

    // Background work (lists for later, freeing) gives way to the work a pass waits for.
    enum class Priority { background, normal };

    // A task's work, run once: by a thread of the pool, or by a thread of the pool that waits for
    // it before it has started.
    class Task {
    public:
        explicit Task(std::function<void()> work) : work_(std::move(work)) {}
        // Runs the work unless it has started.
        void runOnce() {
            if (!started_.test_and_set())
                work_();
        }

    private:
        std::atomic_flag started_;
        std::function<void()> work_;
    };

    // The value or exception of a task; dropping it waits for the task, as a future of
    // std::async does, so a task never outlives what it reads. Waiting on a thread of the pool
    // first runs the `tasks` that have not started, which the value waits for.
    template <typename T> class Future {
    public:
        Future() = default;
        explicit Future(std::future<T> future, std::vector<std::shared_ptr<Task>> tasks = {})
            : future_(std::move(future)), tasks_(std::move(tasks)) {}
        Future(Future&&) noexcept = default;
        Future& operator=(Future&& other) noexcept {
            wait();
            future_ = std::move(other.future_);
            tasks_ = std::move(other.tasks_);
            return *this;
        }
        ~Future() { wait(); }

        T get() {
            help();
            return future_.get();
        }
        bool valid() const { return future_.valid(); }
        void wait() {
            if (!future_.valid())
                return;
            help();
            future_.wait();
        }

    private:
        void help() {
            if (inPool()) {
                for (const auto& task : tasks_)
                    task->runOnce();
            }
            tasks_.clear();
        }

        std::future<T> future_;
        std::vector<std::shared_ptr<Task>> tasks_;
    };

    // Runs `work` on one of the threads, for work that hands its outcome back by other means.
    template <typename Work> static std::shared_ptr<Task> start(Work work, Priority priority) {
        auto task = std::make_shared<Task>(std::move(work));
        pool().start(
            [task] {
                enterThread();
                task->runOnce();
            },
            int(priority));
        return task;
    }

    // Runs `work` on one of the threads.
    template <typename Work>
    static Future<std::invoke_result_t<Work>> run(Work work, Priority priority = Priority::normal) {
        using Result = std::invoke_result_t<Work>;
        auto packaged = std::make_shared<std::packaged_task<Result()>>(std::move(work));
        std::future<Result> result = packaged->get_future();
        return Future<Result>(std::move(result), {start([packaged] { (*packaged)(); }, priority)});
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
    static bool inPool();
};

} // namespace orvane
