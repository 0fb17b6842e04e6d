#include "AbletonOrvane/startup/AbletonStartUp.h"
#include "platform/fakes/FakeRunningApplication.h"
#include "platform/fakes/FakeWorkspace.h"
#include "platform/fakes/ManualMainQueue.h"
#include "platform/fakes/VirtualClock.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::live;
using namespace std::chrono_literals;

namespace {

class AbletonStartUpTest : public ::testing::Test {
protected:
    AbletonStartUp::Duties duties() {
        return {[this] { calls << "install"; }, [this] { calls << "monitor"; },
                [this](const QString& reason) { calls << "clean-up: " + reason; }};
    }

    platform::VirtualClock clock;
    platform::ManualMainQueue queue{clock};
    platform::FakeWorkspace workspace;
    QStringList calls;
};

TEST_F(AbletonStartUpTest, HalfASecondAfterLaunchOnce) {
    AbletonStartUp startUp(duties(), queue, workspace);
    startUp.afterLaunch();
    startUp.afterLaunch();
    // One millisecond short of the delay. The two calls of afterLaunch() above must together lead
    // to one run.
    queue.advance(499ms);
    EXPECT_TRUE(calls.isEmpty());
    queue.advance(1ms);
    queue.runPending();
    // There is no clean-up because workspace.running is empty in this test.
    EXPECT_EQ(calls, (QStringList{"install", "monitor"}));
    queue.advance(10s);
    EXPECT_EQ(calls.size(), 2);
}

TEST_F(AbletonStartUpTest, WithLiveRunningTheCleanUpComesAfterTheInstallersAlert) {
    workspace.running = {std::make_shared<platform::FakeRunningApplication>(5, "com.ableton.live")};
    AbletonStartUp::Duties withAlert = duties();
    // The installer's alert is modal: nothing else runs until it is answered.
    withAlert.installRemoteScript = [this] {
        // An empty queue shows that the later duties are queued after the install returns; queued
        // beforehand, they could run while the alert is still open.
        EXPECT_EQ(queue.runPending(), 0);
        calls << "install (alert answered)";
    };
    AbletonStartUp startUp(withAlert, queue, workspace);
    startUp.afterLaunch();
    queue.advance(500ms);
    queue.runPending();
    EXPECT_EQ(calls, (QStringList{"install (alert answered)", "monitor", "clean-up: lancement de l'app"}));
}

} // namespace
