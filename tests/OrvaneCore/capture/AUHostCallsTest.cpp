/*
 * Drives the blocking calls of AUHost against a fake hosting layer and checks the result, or the
 * kind and French text of the Failure thrown or returned. A test scripts the fake with a unit, a
 * refusal, a delay or a held answer, then makes the call with a watcher that hears invalidations.
 * Time is virtual: it runs by itself up to the time-out, unless the clock is set to manual, and
 * then a second thread advances it once the expected sleepers are waiting. The last test gives
 * that up for the system clock and real threads, to let the possible endings race.
 */
#include "OrvaneCore/capture/AUHost.h"
#include "platform/SystemClock.h"
#include "platform/fakes/FakeAudioUnitHosting.h"
#include "platform/fakes/VirtualClock.h"
#include "tests/OrvaneCore/capture/FailureOf.h"
#include "tests/platform/WaitFor.h"

#include <QThread>
#include <gtest/gtest.h>
#include <random>
#include <thread>

namespace orvane {
namespace {

using Bus = platform::AudioUnitHosting::Bus;
using Failure = AUHost::Failure;
using testing::failureOf;
// Any description serves here: the tests only compare it with the one the fake recorded.
const platform::AudioUnitHosting::Description component{1, 2, 3, 0, 0};

// Also off the main thread, where no event loop runs.
bool eventually(const std::function<bool()>& done) {
    // This deadline is in real time on a steady clock, independent of the virtual clock under
    // test. The condition runs on the calling thread, so a caller reading shared records has to
    // take their lock inside it.
    const auto deadline = std::chrono::steady_clock::now() + platform::testPatience;
    while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The condition is asked once more after the deadline, so one that came true during the last
    // sleep still counts.
    return done();
}

class AUHostCallsTest : public ::testing::Test {
protected:
    // Initialisers run in declaration order: the host needs the hosting and the clock, and the
    // watcher is made by the host. Moving one of these fields up would use an object not yet
    // built.
    platform::FakeAudioUnitHosting hosting;
    platform::VirtualClock clock;
    AUHost host{hosting, clock};
    std::shared_ptr<AUHost::InvalidationWatcher> watcher = host.makeWatcher();
};

TEST_F(AUHostCallsTest, WatcherRunsAHandlerOnceEvenWhenTheInvalidationCameFirst) {
    // The break comes before any handler exists. The watcher remembers it, so setHandler runs the
    // handler at once, and the second break below adds nothing.
    hosting.invalidate();
    int runs = 0;
    watcher->setHandler([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(watcher->isInvalidated());
    hosting.invalidate();
    EXPECT_EQ(runs, 1);

    // A handler set before the break runs once; a stopped watcher hears nothing.
    auto second = host.makeWatcher();
    int secondRuns = 0;
    // The handler runs outside the watcher's lock, so it may use the watcher.
    second->setHandler([&] {
        ++secondRuns;
        EXPECT_TRUE(second->isInvalidated());
    });
    hosting.invalidate();
    hosting.invalidate();
    EXPECT_EQ(secondRuns, 1);
    auto stopped = host.makeWatcher();
    stopped->stop();
    hosting.invalidate();
    EXPECT_FALSE(stopped->isInvalidated());
}

TEST_F(AUHostCallsTest, InstantiationOutcomes) {
    auto unit = hosting.makeUnit();
    hosting.unit = unit;
    // The time-out is given in seconds. The fake hands its unit over here, which matters for the
    // third call below.
    EXPECT_EQ(host.instantiateOutOfProcess(component, *watcher, 10), unit);
    EXPECT_EQ(hosting.instantiations, QList<platform::AudioUnitHosting::Description>({component}));

    // A refusal's own text ends up in the brackets of the failure message.
    hosting.refusal = QStringLiteral("code -3000");
    EXPECT_EQ(failureOf([&] { host.instantiateOutOfProcess(component, *watcher, 10); })->text(),
              QStringLiteral("refus de macOS ou du plugin (code -3000)"));
    hosting.refusal.reset();
    // With the refusal cleared and the unit already handed over, the answer holds neither an error
    // nor an instance. The host has to turn that into a failure rather than return null.
    EXPECT_EQ(failureOf([&] { host.instantiateOutOfProcess(component, *watcher, 10); })->text(),
              QStringLiteral("refus de macOS ou du plugin (aucune instance)"));

    // The watcher has recorded the break before the call begins, so the call ends as interrupted
    // and not as the missing instance of the step before.
    hosting.invalidate();
    EXPECT_EQ(failureOf([&] { host.instantiateOutOfProcess(component, *watcher, 10); })->kind(),
              Failure::Case::interrupted);
}

TEST_F(AUHostCallsTest, ALateUnitReachesNoOne) {
    // The fake keeps its answer back until finishHeld, so the time-out is the only thing that can
    // end the call.
    hosting.holds = true;
    // After this chain the fake holds the only strong reference, and the weak one can show when
    // the unit is gone.
    std::weak_ptr<platform::FakeAudioUnitHosting::FakeUnit> late = hosting.unit = hosting.makeUnit();
    const auto failure = failureOf([&] { host.instantiateOutOfProcess(component, *watcher, 10.9); });
    ASSERT_TRUE(failure);
    // The message cuts the seconds down to a whole number while the wait keeps the fraction: 10.9
    // is written as 10 s, yet the clock has moved by 10900 ms.
    EXPECT_EQ(failure->text(), QStringLiteral("délai dépassé (instanciation, 10 s)"));
    EXPECT_EQ(clock.elapsed(), std::chrono::milliseconds(10900));
    EXPECT_TRUE(hosting.finishHeld());
    // The late answer has been delivered, and neither the host nor the fake kept the unit, so it
    // is already destroyed.
    EXPECT_TRUE(late.expired());
    // A break after the call changes nothing either.
    hosting.invalidate();
}

TEST(AUHostDelayTest, AnswersWithinTheTimeOutWinOnVirtualTime) {
    platform::VirtualClock clock;
    clock.setManual(true);
    // The fake shares the clock with the host, so its delays and the host's time-outs are measured
    // on the same virtual time.
    platform::FakeAudioUnitHosting hosting(&clock);
    AUHost host(hosting, clock);
    const auto watcher = host.makeWatcher();
    const auto step = [&](std::chrono::seconds by) {
        return std::thread([&clock, by] {
            // The two sleepers are the host's time-out and the fake's delayed answer. Advancing
            // before both wait would let the later one start its sleep after the jump, and wait
            // for time that nobody adds.
            eventually([&] { return clock.sleepers() == 2; });
            clock.advance(by);
        });
    };

    // The answer is due at 2 s and the time-out at 10 s. Advancing by 2 wakes the answer alone, so
    // the unit is returned.
    hosting.delay = std::chrono::seconds(2);
    auto unit = hosting.unit = hosting.makeUnit();
    std::thread timer = step(std::chrono::seconds(2));
    EXPECT_EQ(host.instantiateOutOfProcess(component, *watcher, 10), unit);
    timer.join();

    unit->view = AUHost::View{QImage(4, 4, QImage::Format_ARGB32), {4, 4}, {4, 4}, {4, 4}};
    // Now the time-out comes first: the view is due at 9 s, the limit is 8 s, and the clock moves
    // by 8. The extra second at the end brings the total to 9 and releases the late answer.
    unit->viewDelay = std::chrono::seconds(9);
    timer = step(std::chrono::seconds(8));
    EXPECT_EQ(failureOf([&] { host.requestView(unit, *watcher, 8); })->text(),
              QStringLiteral("délai dépassé (interface, 8 s)"));
    timer.join();
    clock.advance(std::chrono::seconds(1)); // the late view reaches no one
}

TEST_F(AUHostCallsTest, ViewOutcomes) {
    auto unit = hosting.makeUnit();
    // The unit answers, but without a view, which is a failure of its own and not a time-out.
    EXPECT_EQ(failureOf([&] { host.requestView(unit, *watcher, 8); })->text(),
              QStringLiteral("aucune interface fournie"));
    unit->view = AUHost::View{QImage(40, 30, QImage::Format_ARGB32), {40, 30}, {40, 30}, {40, 30}};
    EXPECT_EQ(host.requestView(unit, *watcher, 8).picture.size(), QSize(40, 30));
    // The view never comes, and the virtual clock runs through the 8 s by itself, so the test does
    // not really wait.
    unit->holdsView = true;
    EXPECT_EQ(failureOf([&] { host.requestView(unit, *watcher, 8); })->text(),
              QStringLiteral("délai dépassé (interface, 8 s)"));
}

TEST_F(AUHostCallsTest, RenderPreparation) {
    // The negotiation answers from its own thread, before any virtual time passes.
    clock.setManual(true);
    auto plain = hosting.makeUnit();
    // Without buses there is no format to set, so none is recorded, yet the resources are still
    // allocated once. The text names the first configuration that would have been tried.
    plain->inputBuses = 0;
    plain->outputBuses = 0;
    EXPECT_EQ(host.prepareRendering(plain, QStringLiteral("Plain"), 6),
              AUHost::Preparation(QStringLiteral("44100 Hz, 2→2 can.")));
    EXPECT_TRUE(plain->formats.isEmpty());
    EXPECT_EQ(plain->allocations, 1);

    // An instrument: output only, 44.1 kHz refused.
    auto instrument = hosting.makeUnit();
    instrument->inputBuses = 0;
    instrument->capabilities = QList<int>{0, 2};
    // A status other than 0 is a refusal. With 44100 Hz turned down, the same layout is tried at
    // 48000 Hz and accepted.
    instrument->formatStatus = [](Bus, int, double rate) { return rate == 44100 ? -10868 : 0; };
    EXPECT_EQ(host.prepareRendering(instrument, QStringLiteral("Synth"), 6),
              AUHost::Preparation(QStringLiteral("48000 Hz, 2 can. en sortie")));

    auto stubborn = hosting.makeUnit();
    // The input bus refuses whatever it is offered, so each attempt fails: three layouts at two
    // rates give six entries. Their order in the text is the order of the attempts, with 1→1 first
    // because the capabilities ask for it, and both rates of a layout before the next layout.
    stubborn->formatStatus = [](Bus bus, int, double) { return bus == Bus::input ? -10868 : 0; };
    stubborn->capabilities = QList<int>{1, 1};
    const auto refused = host.prepareRendering(stubborn, QStringLiteral("Mono Thing (m)"), 6);
    ASSERT_TRUE(std::holds_alternative<Failure>(refused));
    EXPECT_EQ(std::get<Failure>(refused).text(),
              QStringLiteral("refus de macOS ou du plugin (formats refusés — 44100 Hz 1→1 can. : -10868, 48000 Hz "
                             "1→1 can. : -10868, 44100 Hz 2→2 can. : -10868, 48000 Hz 2→2 can. : -10868, 44100 Hz "
                             "1→2 can. : -10868, 48000 Hz 1→2 can. : -10868)"));
    // Allocation is not attempted when no format has been accepted.
    EXPECT_EQ(stubborn->allocations, 0);
}

TEST_F(AUHostCallsTest, ALateAllocationIsUndone) {
    auto slow = hosting.makeUnit();
    slow->holdsAllocation = true;
    clock.setManual(true);
    std::thread timer([&] {
        // One sleeper is enough here: the allocation is held by a flag, not by the clock, so only
        // the time-out sleeps. The jump of 7 s passes the limit of 6.5 s.
        eventually([&] { return clock.sleepers() == 1; });
        clock.advance(std::chrono::seconds(7));
    });
    const auto outcome = host.prepareRendering(slow, QStringLiteral("Slow"), 6.5);
    timer.join();
    ASSERT_TRUE(std::holds_alternative<Failure>(outcome));
    EXPECT_EQ(std::get<Failure>(outcome).text(), QStringLiteral("délai dépassé (allocateRenderResources, 6 s)"));
    // The allocation now succeeds after its caller has given up. Someone still has to free the
    // resources, so the host undoes the allocation itself.
    slow->releaseAllocation();
    // The undoing happens on another thread, so it is polled, with the record's mutex held for
    // each look.
    ASSERT_TRUE(eventually([&] {
        std::lock_guard lock(hosting.record->mutex);
        return hosting.record->deallocationThreads.size() == 1;
    }));
    EXPECT_FALSE(slow->renderResourcesAllocated());
}

TEST_F(AUHostCallsTest, ProbeAnswersTrueOrFalseAndReleasesOffTheCallersThread) {
    hosting.unit = hosting.makeUnit();
    hosting.unit->allocationStatus = 0;
    EXPECT_TRUE(host.probeHostingService(10));
    EXPECT_EQ(hosting.instantiations.last(), AUHost::probeComponent);
    // The release of the unit may come after the probe has returned, so the test waits until the
    // fake has noted the thread it ended on.
    ASSERT_TRUE(eventually([&] {
        std::lock_guard lock(hosting.record->mutex);
        return hosting.record->endThreads.size() == 1;
    }));
    EXPECT_NE(hosting.record->endThreads.front(), std::this_thread::get_id());

    // A probe that runs out of time answers false. It does not throw as instantiateOutOfProcess
    // does.
    hosting.holds = true;
    EXPECT_FALSE(host.probeHostingService(10));
}

TEST(AUHostRaceTest, CompletionInvalidationAndTimeOutResumeExactlyOnce) {
    platform::FakeAudioUnitHosting hosting;
    platform::SystemClock clock;
    AUHost host(hosting, clock);
    hosting.holds = true;
    // The seed is fixed, so the delays repeat from run to run. The thread scheduling still varies.
    std::mt19937 random(7);
    // Delays are in microseconds and spread around the time-out of 0.0002 s, which is 200 µs.
    // Completion, break and time-out can therefore each come first in some rounds.
    std::uniform_int_distribution<int> delay(0, 300);
    for (int round = 0; round < 150; ++round) {
        const auto watcher = host.makeWatcher();
        hosting.unit = hosting.makeUnit();
        const int finishAfter = delay(random);
        const int breakAfter = delay(random);
        std::thread finisher([&] {
            std::this_thread::sleep_for(std::chrono::microseconds(finishAfter));
            // finishHeld answers false while nothing is held, and the delay may be over before the
            // call has reached the fake, so the finisher keeps trying.
            while (!hosting.finishHeld())
                std::this_thread::yield();
        });
        std::thread breaker([&] {
            std::this_thread::sleep_for(std::chrono::microseconds(breakAfter));
            hosting.invalidate();
        });
        int outcomes = 0;
        try {
            host.instantiateOutOfProcess(component, *watcher, 0.0002);
            ++outcomes;
        } catch (const Failure& failure) {
            // Which ending wins is open, but a missing view cannot come out of an instantiation.
            EXPECT_NE(failure.kind(), Failure::Case::noView);
            ++outcomes;
        }
        // Both threads use this round's variables by reference, so they are joined before the
        // round ends.
        finisher.join();
        breaker.join();
        watcher->stop();
        EXPECT_EQ(outcomes, 1);
    }
}

} // namespace
} // namespace orvane
