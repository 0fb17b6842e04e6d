/*
 * Runs work on background threads and checks how its result, its error or its absence reaches the
 * completion. The completions are delivered through a hand-driven main queue, so they run when a
 * test calls runUntil or runPending, on the test's own thread. Latches hold work back where the
 * order of events matters.
 */
#include "platform/Worker.h"
#include "platform/fakes/ManualMainQueue.h"
#include "platform/fakes/VirtualClock.h"

#include <QObject>
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <memory>
#include <stdexcept>

using namespace orvane::platform;

namespace {

class WorkerTest : public ::testing::Test {
protected:
    // Work still running may use the context, the queue or a test's captures, so no job may
    // outlast the test.
    void TearDown() override { Worker::waitForAll(); }

    VirtualClock clock;
    // Built on the clock, which therefore has to be declared before it.
    ManualMainQueue queue{clock};
    QObject context;
};

TEST_F(WorkerTest, AThrowingWorkHandsItsErrorToTheCompletionOnTheMainThread) {
    std::optional<WorkOutcome<int>> number;
    std::optional<WorkOutcome<void>> nothing;
    Worker::run(
        &context, []() -> int { throw std::runtime_error("disque absent"); },
        [&](WorkOutcome<int> o) { number = std::move(o); }, queue);
    // An int is thrown on purpose: it is no std::exception and has no message, so describe falls
    // back to a fixed text.
    Worker::runLong(
        &context, [] { throw 42; }, [&](WorkOutcome<void> o) { nothing = std::move(o); }, queue);
    ASSERT_TRUE(queue.runUntil([&] { return number && nothing; }));

    EXPECT_FALSE(number->isSuccess());
    EXPECT_EQ(Worker::describe(number->error()), "disque absent");
    EXPECT_THROW(number->value(), std::runtime_error);
    EXPECT_FALSE(nothing->isSuccess());
    EXPECT_EQ(Worker::describe(nothing->error()), "erreur inattendue");
}

TEST_F(WorkerTest, AValueComesBackAsASuccessfulOutcome) {
    std::optional<WorkOutcome<QString>> got;
    Worker::run(
        &context, [] { return QStringLiteral("lu"); }, [&](WorkOutcome<QString> o) { got = std::move(o); }, queue);
    ASSERT_TRUE(queue.runUntil([&] { return got.has_value(); }));
    ASSERT_TRUE(got->isSuccess());
    EXPECT_EQ(got->value(), "lu");
    EXPECT_EQ(got->error(), nullptr);
}

TEST_F(WorkerTest, TheCompletionOfADestroyedContextIsDropped) {
    auto owner = std::make_unique<QObject>();
    std::latch release(1);
    std::atomic<bool> worked{false};
    bool completed = false;
    Worker::runLong(
        owner.get(),
        [&] {
            release.wait();
            worked = true;
        },
        [&](WorkOutcome<void>) { completed = true; }, queue);
    // The latch still blocks the work here, so the owner is certainly gone before the work ends.
    owner.reset();
    release.count_down();
    // Waits for the work first, then runs the queue; in the other order a late completion could be
    // missed and the check would pass for nothing.
    Worker::waitForAll();
    queue.runPending();
    EXPECT_TRUE(worked);
    EXPECT_FALSE(completed);
}

TEST_F(WorkerTest, AThrowingWorkOfTheValueShapeDropsItsCompletionWithoutEndingTheProcess) {
    bool completed = false, after = false;
    // This form passes a bare value, with no outcome to carry an error, so a throw leaves nothing
    // to call the completion with. The second job proves that the process and the queue go on.
    Worker::run([]() -> int { throw std::runtime_error("échec"); }, [&](int) { completed = true; }, queue);
    Worker::run([] { return 1; }, [&](int) { after = true; }, queue);
    ASSERT_TRUE(queue.runUntil([&] { return after; }));
    Worker::waitForAll();
    queue.runPending();
    EXPECT_FALSE(completed);
}

TEST_F(WorkerTest, LongJobsNeverStarveShortWork) {
    // More blocked long jobs than any pool has threads.
    constexpr int longJobs = 40;
    std::latch release(1);
    for (int i = 0; i < longJobs; ++i)
        Worker::runLong(
            &context, [&] { release.wait(); }, [](WorkOutcome<void>) {}, queue);

    bool shortDone = false;
    Worker::run(
        &context, [] { return 1; }, [&](WorkOutcome<int>) { shortDone = true; }, queue);
    // The result is kept and checked only after the latch opens; leaving the test earlier would
    // keep the 40 jobs blocked and TearDown waiting for them.
    const bool ranMeanwhile = queue.runUntil([&] { return shortDone; });
    release.count_down();
    Worker::waitForAll(); // the jobs read the latch until they end
    EXPECT_TRUE(ranMeanwhile);
}

} // namespace
