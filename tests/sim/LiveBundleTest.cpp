/*
 * Runs the simulated bundle's executable as a real child process in a throwaway home and follows
 * it through a LinuxWorkspace whose paths lie in that same home. The ready line on its standard
 * output comes first, then the search among running applications, and the handle found there is
 * used to terminate it and to see that it has ended.
 */
#include "platform/LinuxWorkspace.h"
#include "tests/platform/WaitFor.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane::platform;

namespace {

// The simulated Live's bundle runs as Live does for the editions: the workspace finds it by
// Live's bundle identifier while it runs, and it quits in order on SIGTERM.
TEST(LiveBundleTest, TheSimulatedLiveIsSeenRunningAndQuitsOnTerminate) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess live;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("ORVANE_BRIDGE_PORT", "0");
    live.setProcessEnvironment(environment);
    live.start(QStringLiteral(ORVANE_SIM_LIVE_BUNDLE "/Contents/MacOS/Live"), {});
    ASSERT_TRUE(live.waitForStarted());
    // A process that dies early ends the wait too, so the failure shows at the ready line below.
    ASSERT_TRUE(waitFor([&] { return live.canReadLine() || live.state() != QProcess::Running; }));
    ASSERT_TRUE(live.readLine().startsWith("live ready"));

    AppPaths paths;
    paths.systemRoot = home.filePath("root");
    paths.home = home.path();
    LinuxWorkspace workspace(paths);
    Workspace::Applications found;
    ASSERT_TRUE(waitFor([&] {
        // The identifier may match another instance, so the pid decides.
        for (const auto& application : workspace.runningApplications("com.ableton.live")) {
            if (application->processIdentifier() == live.processId())
                found = {application};
        }
        return !found.empty();
    }));
    EXPECT_EQ(found.front()->localizedName(), "Live");

    EXPECT_TRUE(found.front()->terminate());
    ASSERT_TRUE(live.waitForFinished(testPatienceMs));
    EXPECT_EQ(live.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(live.exitCode(), 0);
    EXPECT_TRUE(found.front()->isTerminated());
}

} // namespace
