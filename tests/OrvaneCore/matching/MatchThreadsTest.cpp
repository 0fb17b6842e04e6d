#include "OrvaneCore/matching/MatchThreads.h"

#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <set>
#include <thread>
#include <vector>

using namespace orvane;
using namespace std::chrono_literals;

namespace {

std::atomic<int> endedThreads{0};

// Thread-local state such as a thread's collator: destroyed only as its thread ends.
struct ThreadState {
    bool used = false;
    ~ThreadState() {
        if (used)
            ++endedThreads;
    }
};

std::thread::id useThreadState() {
    thread_local ThreadState state;
    state.used = true;
    return std::this_thread::get_id();
}

} // namespace

TEST(MatchThreadsTest, FinishEndsTheIdleThreadsAndTheirStateThenStartsThemAgain) {
    endedThreads = 0; // a repeated run starts afresh
    // Two at once: the pool has at least two threads.
    std::vector<MatchThreads::Future<std::thread::id>> futures;
    std::latch together(2);
    for (int i = 0; i < 2; ++i)
        futures.push_back(MatchThreads::run([&together] {
            together.arrive_and_wait();
            return useThreadState();
        }));
    std::set<std::thread::id> threads;
    for (auto& future : futures)
        threads.insert(future.get());
    ASSERT_EQ(threads.size(), 2u);

    ASSERT_TRUE(MatchThreads::finish(10s));
    EXPECT_EQ(endedThreads, 2);

    EXPECT_NE(MatchThreads::run([] { return std::this_thread::get_id(); }).get(), std::thread::id());
    EXPECT_TRUE(MatchThreads::finish(10s));
}

TEST(MatchThreadsTest, FinishReportsATaskStillRunning) {
    std::latch release(1);
    auto running = MatchThreads::run([&release] { release.wait(); });
    EXPECT_FALSE(MatchThreads::finish(20ms));
    release.count_down();
    running.get();
    EXPECT_TRUE(MatchThreads::finish(10s));
}

TEST(MatchThreadsTest, ATaskWaitingForOneGivenAfterItRunsItWhenNoThreadIsFree) {
    // A chain longer than the pool has threads, each task waiting for the next one given: the
    // first tasks take every thread while the later ones are still queued.
    const int count = 2 * QThread::idealThreadCount() + 4;
    std::vector<std::promise<MatchThreads::Future<int>*>> next(static_cast<std::size_t>(count));
    std::vector<std::shared_future<MatchThreads::Future<int>*>> nextOf;
    for (auto& promise : next)
        nextOf.push_back(promise.get_future().share());
    std::vector<MatchThreads::Future<int>> futures;
    futures.reserve(std::size_t(count));
    for (int k = 0; k < count; ++k) {
        futures.push_back(MatchThreads::run(
            [k, count, following = nextOf[std::size_t(k)]] { return k + 1 == count ? k : following.get()->get(); }));
        if (k > 0)
            next[std::size_t(k - 1)].set_value(&futures.back());
    }
    EXPECT_EQ(futures.front().get(), count - 1);
}
