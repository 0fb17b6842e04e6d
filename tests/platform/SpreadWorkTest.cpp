#include "platform/SpreadWork.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>
#include <vector>

using orvane::platform::SpreadWork;

namespace {

TEST(SpreadWorkTest, EveryStepRunsOnceOnAsManyThreadsAsTheWorkAllows) {
    const struct {
        std::size_t count;
        std::size_t minStepsPerThread;
        std::size_t maxThreads;
    } cases[] = {{0, 1, 1}, {1, 1, 1}, {100, 64, 1}, {1000, 64, 8}, {1000, 1, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        std::vector<int> runs(c.count, 0);
        std::mutex mutex;
        std::set<std::thread::id> threads;
        SpreadWork::forEach(c.count, c.minStepsPerThread, [&](std::size_t i) {
            ++runs[i];
            const std::lock_guard lock(mutex);
            threads.insert(std::this_thread::get_id());
        });
        EXPECT_EQ(runs, std::vector<int>(c.count, 1));
        EXPECT_LE(threads.size(), c.maxThreads);
        if (c.maxThreads == 1 && c.count > 0) {
            EXPECT_EQ(threads, std::set{std::this_thread::get_id()});
        }
    }
}

} // namespace
