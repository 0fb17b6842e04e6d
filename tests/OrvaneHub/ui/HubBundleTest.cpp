/*
 * Starts the built Hub as a separate process and checks its bundle's identity and how two
 * instances share one session. The first instance makes a socket in the runtime folder; the
 * second, given the same environment, finishes with code 0 and leaves the first running until it
 * is asked to terminate.
 */
#include "platform/MainBundle.h"
#include "tests/platform/WaitFor.h"
#include "tests/support/IsolatedProgramEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane::platform;

namespace {

const QString hubExecutable = QStringLiteral(ORVANE_HUB_EXECUTABLE);

// The real OrvaneHub, offscreen, in a home, runtime folder and system root of its own.
class HubBundleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        environment = orvane::testing::isolatedProgramEnvironment(dir);
    }
    // A failed ASSERT can leave a Hub running, so both are killed and waited for before the
    // temporary folder goes.
    void TearDown() override {
        for (QProcess* process : {&first, &second}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(testPatienceMs);
            }
        }
    }
    // A failed ASSERT in here returns from start() only; the calling test goes on.
    void start(QProcess& process) {
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(hubExecutable, {});
        ASSERT_TRUE(process.waitForStarted(testPatienceMs));
    }

    QTemporaryDir dir;
    QProcessEnvironment environment;
    QProcess first;
    QProcess second;
};

TEST_F(HubBundleTest, TheBundleCarriesTheHubsIdentity) {
    const MainBundle main = MainBundle::forExecutable(hubExecutable);
    EXPECT_TRUE(main.bundle.path.endsWith("/OrvaneHub.app"));
    EXPECT_EQ(main.bundle.bundleIdentifier(), "org.orvane.OrvaneHub");
    EXPECT_TRUE(main.bundle.string("CFBundleVersion").has_value());
    EXPECT_TRUE(main.resourcePath("OrvaneHub", "png").has_value());
}

TEST_F(HubBundleTest, ASecondStartHandsOverAndSigtermEndsTheFirstInOrder) {
    start(first);
    const QString socket = dir.filePath("run/org.orvane.OrvaneHub");
    // The socket shows that the first instance is listening. Starting the second earlier would
    // leave open which of them takes the role.
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(socket); }));
    start(second);
    ASSERT_TRUE(second.waitForFinished(testPatienceMs));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    first.terminate();
    ASSERT_TRUE(first.waitForFinished(testPatienceMs));
    // An unhandled SIGTERM would be reported as CrashExit, so NormalExit shows that the Hub caught
    // the signal and left by itself.
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
}

} // namespace
