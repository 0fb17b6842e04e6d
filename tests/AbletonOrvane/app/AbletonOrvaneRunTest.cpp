#include "tests/platform/WaitFor.h"
#include "tests/support/IsolatedProgramEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

using orvane::platform::testPatienceMs;
using orvane::platform::waitFor;

namespace {

// The built bundle under another identifier, so that tests watching for AbletonOrvane's processes
// machine-wide never take this one for theirs: its executable linked, its script copied.
QString bundleCopy(const QString& folder) {
    QDir built = QFileInfo(QStringLiteral(ORVANE_ABLETON_EXECUTABLE)).absoluteDir();
    built.cdUp();
    const QDir copy(folder + "/AbletonOrvane.app/Contents");
    const QString scripts = "Resources/RemoteScript/OrvaneBridge";
    if (!copy.mkpath("MacOS") || !copy.mkpath(scripts))
        return {};
    QFile plist(built.filePath("Info.plist"));
    QFile copiedPlist(copy.filePath("Info.plist"));
    if (!plist.open(QIODevice::ReadOnly) || !copiedPlist.open(QIODevice::WriteOnly))
        return {};
    copiedPlist.write(plist.readAll().replace("org.orvane.AbletonOrvane<", "org.orvane.AbletonOrvaneRunTest<"));
    for (const char* name : {"__init__.py", "OrvaneBridge.py"})
        QFile::copy(built.filePath(scripts + "/" + name), copy.filePath(scripts + "/" + name));
    const QString executable = copy.filePath("MacOS/AbletonOrvane");
    if (::link(ORVANE_ABLETON_EXECUTABLE, QFile::encodeName(executable).constData()) != 0 &&
        !QFile::copy(ORVANE_ABLETON_EXECUTABLE, executable))
        return {};
    return executable;
}

} // namespace

// The real program, offscreen in a home, runtime folder and system root of its own: it comes up,
// installs OrvaneBridge into Live's default User Library, and quits in order on SIGTERM.
TEST(AbletonOrvaneRun, InstallsTheScriptAfterLaunchAndQuitsOnSigterm) {
    QTemporaryDir dir;
    const QString executable = bundleCopy(dir.filePath("Applications"));
    ASSERT_FALSE(executable.isEmpty());
    const QString library = dir.filePath("home/Music/Ableton/User Library");
    ASSERT_TRUE(QDir().mkpath(library));
    QProcessEnvironment environment = orvane::testing::isolatedProgramEnvironment(dir);
    environment.insert("ORVANE_BRIDGE_PORT", "1");

    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(executable, {});
    ASSERT_TRUE(program.waitForStarted(testPatienceMs));

    const QString folder = library + "/Remote Scripts/OrvaneBridge";
    EXPECT_TRUE(waitFor([&] { return QFile::exists(folder + "/OrvaneBridge.token"); }));
    EXPECT_TRUE(QFile::exists(folder + "/OrvaneBridge.py"));
    EXPECT_TRUE(QFile::exists(folder + "/__init__.py"));
    EXPECT_EQ(program.state(), QProcess::Running);

    // The installation alert is open; the quit request ends it and the program.
    ASSERT_EQ(::kill(pid_t(program.processId()), SIGTERM), 0);
    ASSERT_TRUE(program.waitForFinished(testPatienceMs));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}
