/*
 * Checks that only the application's thread counts as main, and that asserting this on a worker
 * ends the process.
 */
#include "platform/MainThread.h"

#include <gtest/gtest.h>

#include <QtGlobal>
#include <thread>

using orvane::platform::MainThread;

namespace {

void mutateOffTheMainThread() {
    std::thread([] { Q_ASSERT(MainThread::isCurrent()); }).join();
}

TEST(MainThreadTest, OnlyTheApplicationsThreadIsMainAndTheAssertionRunsInTheTestBuild) {
    EXPECT_TRUE(MainThread::isCurrent());
    bool onWorker = true;
    std::thread([&] { onWorker = MainThread::isCurrent(); }).join();
    EXPECT_FALSE(onWorker);

    // This style runs the death statement in a freshly started test process instead of a bare
    // fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(mutateOffTheMainThread(), "ASSERT");
}

} // namespace
