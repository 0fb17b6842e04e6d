/*
 * Checks how long and how often TrayWatch asks for a tray. The queue runs on a virtual clock, so
 * advance() makes minutes pass at once, while the fixture counts the questions asked and the
 * appearances told.
 */
#include "platform/ui/TrayWatch.h"

#include "platform/fakes/ManualMainQueue.h"
#include "platform/fakes/VirtualClock.h"

#include <gtest/gtest.h>

using namespace orvane::platform;
using namespace std::chrono_literals;

namespace {

class TrayWatchTest : public ::testing::Test {
protected:
    TrayWatchTest() {
        QObject::connect(&watch, &TrayWatch::appeared, [this] { ++appeared; });
    }

    VirtualClock clock;
    ManualMainQueue queue{clock};
    bool available = false;
    int asked = 0;
    // Must be declared after `queue`, which it is built with.
    TrayWatch watch{[this] {
                        ++asked;
                        return available;
                    },
                    queue};
    int appeared = 0;
};

TEST_F(TrayWatchTest, ATrayThereAtTheStartIsTakenAtOnce) {
    available = true;
    watch.start();
    EXPECT_EQ(appeared, 1);
    queue.advance(TrayWatch::patience);
    EXPECT_EQ(appeared, 1);
    // A tray found by start() ends the asking: one question, even after the whole patience.
    EXPECT_EQ(asked, 1);
}

TEST_F(TrayWatchTest, APanelThatComesLaterIsTakenWithinASecond) {
    watch.start();
    queue.advance(90s);
    EXPECT_EQ(appeared, 0);
    available = true;
    // After 90 seconds without a tray, one more interval is enough to notice it.
    queue.advance(TrayWatch::interval);
    EXPECT_EQ(appeared, 1);
    queue.advance(TrayWatch::patience);
    EXPECT_EQ(appeared, 1);
}

TEST_F(TrayWatchTest, AfterItsPatienceItStopsAsking) {
    watch.start();
    queue.advance(TrayWatch::patience);
    const int askedInTime = asked;
    available = true;
    queue.advance(TrayWatch::patience);
    EXPECT_EQ(appeared, 0);
    // The tray is there by now, but nobody asks any more, and no task is left in the queue.
    EXPECT_EQ(asked, askedInTime);
    EXPECT_EQ(queue.scheduledCount(), 0);
}

} // namespace
