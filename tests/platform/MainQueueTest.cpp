/*
 * Checks that work handed to a main queue runs on the main thread, whether a worker waits for its
 * result, it is posted for later, or it carries a background result back. Most tests use a queue
 * on a virtual clock that moves only when the test advances it, so delays cost no real time. The
 * last one runs the Qt queue on a real event loop, with a real-time limit on the wait.
 */
#include "platform/QtMainQueue.h"
#include "platform/Worker.h"
#include "platform/fakes/ManualMainQueue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <thread>

using namespace orvane::platform;
using namespace std::chrono_literals;

namespace {

class ManualMainQueueTest : public ::testing::Test {
protected:
    VirtualClock clock;
    // The queue is built on the clock, so the clock must be declared before it: members are
    // constructed in that order and destroyed in reverse.
    ManualMainQueue queue{clock};
};

TEST_F(ManualMainQueueTest, InvokeFromAWorkerRunsOnTheMainThreadAndReturnsItsValue) {
    const auto mainId = std::this_thread::get_id();
    std::atomic<bool> ranOnMain{false};
    std::atomic<int> result{0};
    std::thread worker([&] {
        result = queue.invoke([&] {
            ranOnMain = std::this_thread::get_id() == mainId;
            return 42;
        });
    });
    ASSERT_TRUE(queue.runUntil([&] { return result.load() != 0; }));
    // The join has to follow runUntil. The worker waits inside invoke until this thread runs its
    // closure, so joining first would leave both threads waiting.
    worker.join();
    EXPECT_EQ(result, 42);
    EXPECT_TRUE(ranOnMain);
}

TEST_F(ManualMainQueueTest, InvokeOnTheMainThreadRunsInPlace) {
    int calls = 0;
    queue.invoke([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(queue.invoke([] { return QString("x"); }), "x");
    // Zero shows that invoke ran its closures directly and left nothing queued.
    EXPECT_EQ(queue.runPending(), 0);
}

TEST_F(ManualMainQueueTest, DelayedWorkRunsInDueOrderAndACancelledItemNever) {
    QStringList ran;
    queue.postDelayed(4s, [&] { ran << "4s"; });
    DelayedWork cancelled = queue.postDelayed(1s, [&] { ran << "cancelled"; });
    queue.postDelayed(2500ms, [&] {
        ran << "2.5s";
        queue.post([&] { ran << "posted by 2.5s"; });
    });
    cancelled.cancel();
    // Three were scheduled and one cancelled.
    EXPECT_EQ(queue.scheduledCount(), 2);

    // At 3s only the 2.5s item is due; what it posts while running is run within the same advance,
    // and the 4s item waits.
    queue.advance(3s);
    EXPECT_EQ(ran, (QStringList{"2.5s", "posted by 2.5s"}));
    queue.advance(10s);
    EXPECT_EQ(ran, (QStringList{"2.5s", "posted by 2.5s", "4s"}));
    EXPECT_EQ(queue.scheduledCount(), 0);
}

TEST_F(ManualMainQueueTest, WorkerResultsComeBackOnTheMainThread) {
    const auto mainId = std::this_thread::get_id();
    std::optional<QString> got;
    bool onMain = false;
    Worker::run([] { return QString("scanned"); },
                [&](QString value) {
                    got = value;
                    onMain = std::this_thread::get_id() == mainId;
                },
                queue);
    ASSERT_TRUE(queue.runUntil([&] { return got.has_value(); }));
    EXPECT_EQ(*got, "scanned");
    EXPECT_TRUE(onMain);
}

TEST(QtMainQueueTest, InvokeFromAWorkerAndDelayedWorkOnTheEventLoop) {
    QtMainQueue queue;
    EXPECT_TRUE(queue.isMainThread());
    const auto mainThread = QThread::currentThread();

    std::atomic<bool> done{false};
    QThread* ranOn = nullptr;
    std::thread worker([&] {
        EXPECT_FALSE(queue.isMainThread());
        int value = queue.invoke([&] {
            ranOn = QThread::currentThread();
            return 7;
        });
        EXPECT_EQ(value, 7);
        done = true;
    });
    bool delayedRan = false, cancelledRan = false;
    // The returned handle is dropped here and the work still runs, so only an explicit cancel
    // stops it.
    queue.postDelayed(10ms, [&] { delayedRan = true; });
    queue.postDelayed(10ms, [&] { cancelledRan = true; }).cancel();

    QElapsedTimer timer;
    timer.start();
    // The worker's invoke and the timers both need this thread's event loop, so it is pumped in
    // short slices until both have finished or ten seconds have passed.
    while ((!done || !delayedRan) && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    worker.join();
    // One more pass gives an event still queued its chance to run before cancelledRan is judged.
    QCoreApplication::processEvents();
    EXPECT_TRUE(done);
    EXPECT_EQ(ranOn, mainThread);
    EXPECT_TRUE(delayedRan);
    EXPECT_FALSE(cancelledRan);
}

} // namespace
