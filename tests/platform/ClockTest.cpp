/*
 * Holds both clocks to one sleep contract: true when the whole time passed, false when the token
 * was cancelled. The virtual clock is tried as it comes, where sleeping moves its own time, and in
 * manual mode, where sleepers block until another thread advances or cancels. The system clock
 * gets loose bounds, so that a busy machine does not fail the test.
 */
#include "platform/SystemClock.h"
#include "platform/fakes/VirtualClock.h"

#include <gtest/gtest.h>

#include <thread>

using namespace orvane::platform;
using namespace std::chrono_literals;

namespace {

TEST(VirtualClockTest, ALongSleepReturnsAtOnceWithTheClockMoved) {
    VirtualClock clock;
    const auto start = clock.now();
    const QDateTime startDate = clock.date();
    const auto realStart = std::chrono::steady_clock::now();

    EXPECT_TRUE(clock.sleep(120s));

    EXPECT_EQ(clock.now() - start, 120s);
    EXPECT_EQ(startDate.secsTo(clock.date()), 120);
    // Nowhere near the two minutes a real sleep would take.
    EXPECT_LT(std::chrono::steady_clock::now() - realStart, 60s);
}

TEST(VirtualClockTest, ACancelledSleepReturnsEarlyAndSaysSo) {
    VirtualClock clock;
    CancellationToken token;
    token.cancel();
    const auto start = clock.now();
    EXPECT_FALSE(clock.sleep(120s, token));
    EXPECT_EQ(clock.now(), start);
}

TEST(VirtualClockTest, ManualSleepersWaitForAdvanceOrCancellation) {
    VirtualClock clock;
    clock.setManual(true);
    CancellationToken token;
    // Every outcome adds a number of its own: 1 for the full sleep, 10 for the cancelled one, 100
    // for a wrong answer. A final 11 therefore means both ended as expected.
    std::atomic<int> results{0};
    std::thread full([&] { results += clock.sleep(900ms) ? 1 : 100; });
    std::thread cancelled([&] { results += clock.sleep(900ms, token) ? 100 : 10; });
    // Both must be asleep before the clock moves, or a late one could count its 900 ms from the
    // new time and hang the join.
    while (clock.sleepers() < 2)
        std::this_thread::yield();

    token.cancel();
    cancelled.join();
    EXPECT_EQ(results, 10);
    clock.advance(899ms);
    EXPECT_EQ(clock.sleepers(), 1);
    clock.advance(1ms);
    full.join();
    EXPECT_EQ(results, 11);
}

TEST(SystemClockTest, CancellationCutsASleepShort) {
    SystemClock clock;
    CancellationToken token;
    std::thread canceller([&] {
        std::this_thread::sleep_for(20ms);
        token.cancel();
    });
    const auto start = clock.now();
    EXPECT_FALSE(clock.sleep(30s, token));
    EXPECT_LT(clock.now() - start, 10s);
    canceller.join();
    EXPECT_TRUE(clock.sleep(1ms));
}

} // namespace
