// The Logic that the edition drives when two simulated Logic programs run for the user: the one
// installed in this machine's Applications folder, not one started from elsewhere (another demo's,
// another test's), whichever started first.

#include "LogicOrvane/LogicDAWDriver.h"
#include "LogicOrvane/driver/LogicApp.h"
#include "platform/AppPaths.h"
#include "platform/LinuxWorkspace.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "platform/fakes/ManualMainQueue.h"
#include "platform/fakes/ScriptedPrompter.h"
#include "platform/fakes/VirtualClock.h"
#include "tests/platform/WaitFor.h"
#include "tests/sim/RuntimeFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

using namespace orvane;
using namespace orvane::logic;
using namespace orvane::platform;

namespace {

// The build's simulated Logic copied into `bundle`, its large program hard-linked where the file
// system allows.
bool install(const QString& bundle) {
    const QDir built(QStringLiteral(ORVANE_SIM_LOGIC_BUNDLE));
    QDirIterator entries(built.path(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString from = entries.next();
        const QString to = bundle + "/" + built.relativeFilePath(from);
        if (entries.fileInfo().isDir()) {
            if (!QDir().mkpath(to))
                return false;
        } else if (!QDir().mkpath(QFileInfo(to).path()) ||
                   (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0 &&
                    !QFile::copy(from, to))) {
            return false;
        }
    }
    return true;
}

class TwoLogicPrograms : public ::testing::Test {
protected:
    void SetUp() override {
        paths.home = home.path();
        paths.systemRoot = home.filePath("root");
        installed = paths.system("/Applications/Logic Pro.app");
        ASSERT_TRUE(install(installed));
        // The other one first, so that it runs under the lower process number, with sockets apart.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", otherRuntime.path());
        start(other, QStringLiteral(ORVANE_SIM_LOGIC_BUNDLE "/Contents/MacOS/Logic Pro"), environment);
        start(own, installed + "/Contents/MacOS/Logic Pro", QProcessEnvironment::systemEnvironment());
    }
    void TearDown() override {
        for (QProcess* program : {&own, &other}) {
            if (program->state() == QProcess::NotRunning)
                continue;
            ::kill(pid_t(program->processId()), SIGTERM);
            EXPECT_TRUE(program->waitForFinished(testPatienceMs));
        }
    }
    static void start(QProcess& program, const QString& executable, const QProcessEnvironment& environment) {
        program.setProcessEnvironment(environment);
        program.start(executable, {"--language", "fr"});
        ASSERT_TRUE(program.waitForStarted(testPatienceMs));
        ASSERT_TRUE(program.waitForReadyRead(testPatienceMs)) << "no ready line";
    }

    sim::RuntimeFolder runtime;
    QTemporaryDir otherRuntime;
    QTemporaryDir home;
    AppPaths paths;
    QString installed;
    QProcess other;
    QProcess own;
};

TEST_F(TwoLogicPrograms, TheEditionDrivesTheOneInstalledOnItsMachineAndJournalsItRunning) {
    // The machine's whole workspace: every Logic running for the user, this one's and the others.
    LinuxWorkspace workspace(paths);
    FakeUserDefaults defaults;
    VirtualClock clock;
    ManualMainQueue queue(clock);
    ScriptedPrompter prompter;
    const LogicDAWDriver driver({defaults, queue, clock, workspace, paths, prompter});

    const auto running = driver.runningApplication();
    ASSERT_TRUE(running);
    EXPECT_EQ(running->processIdentifier(), own.processId());
    EXPECT_EQ(QDir::cleanPath(running->bundlePath()), installed);

    QStringList journal;
    const auto session = driver.makeSession(own.processId(), [&](LogLevel, const QString& text) { journal << text; });
    session->logEnvironment();
    ASSERT_FALSE(journal.isEmpty());
    EXPECT_EQ(journal[0],
              "Logic utilisé : Logic Pro 11.1 (build 6140) — com.apple.logic10 — " + installed + " (ouvert)");

    // With this machine's Logic gone, the other one is not taken for it.
    ::kill(pid_t(own.processId()), SIGTERM);
    ASSERT_TRUE(own.waitForFinished(testPatienceMs));
    EXPECT_EQ(driver.runningApplication(), nullptr);
    EXPECT_EQ(driver.installationSummary(),
              "Logic Pro 11.1 (build 6140) — com.apple.logic10 — " + installed + " (fermé)");
    EXPECT_EQ(other.state(), QProcess::Running);
}

} // namespace
