/*
 * Checks how SpreadWork divides a count of steps, both step by step and in slices. The first test
 * records which threads took part and how often each index ran; the second lets each slice store
 * its range, then walks the ranges in slice order to find gaps or overlaps. Both work from tables
 * of counts that include zero.
 */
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
            // Needs no lock, since each index has its own element; the set of thread ids is shared
            // and takes the mutex.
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

TEST(SpreadWorkTest, SlicesCoverEveryStepOnceInOrderedContiguousRanges) {
    // Whole slices are counted, at least 1 and here at most 8: 250 steps at 100 per slice give 2,
    // 99 give 1, 1000 would give 10 but stop at 8. A perSlice of 0 is accepted too.
    const struct {
        std::size_t count;
        std::size_t perSlice;
        std::size_t slices;
    } cases[] = {{0, 100, 1}, {99, 100, 1}, {250, 100, 2}, {1000, 100, 8}, {1000, 0, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        const std::size_t slices = SpreadWork::sliceCount(c.count, c.perSlice);
        EXPECT_EQ(slices, c.slices);
        std::vector<std::pair<std::size_t, std::size_t>> ranges(slices);
        SpreadWork::forEachSlice(c.count, slices, [&](std::size_t slice, std::size_t from, std::size_t to) {
            ranges[slice] = {from, to};
        });
        // Each range must start where the one before ended, so a gap, an overlap or a wrong order
        // shows up here.
        std::size_t next = 0;
        for (const auto& [from, to] : ranges) {
            EXPECT_EQ(from, next);
            EXPECT_LE(from, to);
            next = to;
        }
        EXPECT_EQ(next, c.count);
    }
}

} // namespace
