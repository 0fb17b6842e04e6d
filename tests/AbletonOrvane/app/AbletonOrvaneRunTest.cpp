#include "tests/platform/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

using namespace std::chrono_literals;
using orvane::platform::waitFor;

// The real program, offscreen in a home, runtime folder and system root of its own: it comes up,
// installs OrvaneBridge into Live's default User Library, and quits in order on SIGTERM.
TEST(AbletonOrvaneRun, InstallsTheScriptAfterLaunchAndQuitsOnSigterm) {
    QTemporaryDir dir;
    const QString library = dir.filePath("home/Music/Ableton/User Library");
    ASSERT_TRUE(QDir().mkpath(library));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("run")));
    QFile::setPermissions(dir.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", dir.filePath("home"));
    environment.insert("XDG_CONFIG_HOME", dir.filePath("home/.config"));
    environment.insert("XDG_DATA_HOME", dir.filePath("home/.local/share"));
    environment.insert("XDG_RUNTIME_DIR", dir.filePath("run"));
    environment.insert("ORVANE_SYSTEM_ROOT", dir.filePath("root"));
    environment.insert("ORVANE_BRIDGE_PORT", "1");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.remove("ORVANE_SHOTS_DIR");

    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(ORVANE_ABLETON_EXECUTABLE), {});
    ASSERT_TRUE(program.waitForStarted(5000));

    const QString folder = library + "/Remote Scripts/OrvaneBridge";
    EXPECT_TRUE(waitFor([&] { return QFile::exists(folder + "/OrvaneBridge.token"); }, 30s));
    EXPECT_TRUE(QFile::exists(folder + "/OrvaneBridge.py"));
    EXPECT_TRUE(QFile::exists(folder + "/__init__.py"));
    EXPECT_EQ(program.state(), QProcess::Running);

    // The installation alert is open; the quit request ends it and the program.
    ASSERT_EQ(::kill(pid_t(program.processId()), SIGTERM), 0);
    ASSERT_TRUE(program.waitForFinished(15000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}
