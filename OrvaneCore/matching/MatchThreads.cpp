#include "OrvaneCore/matching/MatchThreads.h"

#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace orvane {

namespace {

// The pool's threads whose thread-local state may still be alive. A thread counts itself out only
// once it has run its thread-local destructors, which happens after the pool has seen it end.
struct LiveThreads {
    std::mutex mutex;
    std::condition_variable ended;
    int count = 0;
};

thread_local bool poolThread = false;

LiveThreads& liveThreads() {
    // Never destroyed: a thread may end while the process ends.
    static auto* threads = new LiveThreads;
    return *threads;
}

// Built before the state a task makes on its thread, so destroyed after it.
struct ThreadMark {
    ThreadMark() {
        std::lock_guard lock(liveThreads().mutex);
        ++liveThreads().count;
    }
    ~ThreadMark() {
        LiveThreads& threads = liveThreads();
        std::lock_guard lock(threads.mutex);
        --threads.count;
        threads.ended.notify_all();
    }
};

} // namespace

QThreadPool& MatchThreads::pool() {
    // Never destroyed: finish() ends its threads at quit. One core is left to the thread that
    // waits for the slices.
    static QThreadPool* threads = [] {
        auto* pool = new QThreadPool;
        pool->setMaxThreadCount(std::max(2, QThread::idealThreadCount() - 1));
        return pool;
    }();
    return *threads;
}

void MatchThreads::enterThread() {
    thread_local ThreadMark mark;
    poolThread = true;
}

bool MatchThreads::inPool() {
    return poolThread;
}

bool MatchThreads::finish(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // A wait that sees every task done also ends the pool's threads, but returns before their
    // thread-local state is destroyed.
    if (!pool().waitForDone(int(timeout.count())))
        return false;
    LiveThreads& threads = liveThreads();
    std::unique_lock lock(threads.mutex);
    return threads.ended.wait_until(lock, deadline, [&threads] { return threads.count == 0; });
}

} // namespace orvane
