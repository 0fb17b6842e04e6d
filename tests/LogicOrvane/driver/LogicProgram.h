#pragma once
// The simulated Logic program run as a child process on a temporary home, system root and runtime
// folder, and a driver reading its tree over its socket. The driver waits in real time; nothing
// here runs on the main queue. The program is ended with SIGTERM at the latest when this goes.
// Its workspace lists only this copy of Logic: other tests run theirs beside it.

#include "LogicOrvane/driver/LogicApp.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/LinuxWorkspace.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "platform/fakes/ManualMainQueue.h"
#include "platform/fakes/OneProcessWorkspace.h"
#include "platform/fakes/ScriptedPrompter.h"
#include "platform/fakes/VirtualClock.h"
#include "tests/platform/WaitFor.h"
#include "tests/sim/RuntimeFolder.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <signal.h>

#include <memory>
#include <optional>

namespace orvane::logic::testing {

class LogicProgram {
public:
    LogicProgram() {
        paths.home = home.path();
        paths.systemRoot = home.filePath("root");
        machine = std::make_unique<platform::LinuxWorkspace>(paths);
        workspace = std::make_unique<platform::OneProcessWorkspace>(*machine);
    }
    ~LogicProgram() { stop(); }

    // Starts the program with `arguments` and makes the driver; false when it did not start or
    // never said it serves.
    bool start(const QStringList& arguments) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ORVANE_SYSTEM_ROOT", paths.systemRoot);
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(ORVANE_SIM_LOGIC_BUNDLE "/Contents/MacOS/Logic Pro"), arguments);
        if (!process.waitForStarted(platform::testPatienceMs) || !process.waitForReadyRead(platform::testPatienceMs))
            return false;
        pid = qint32(process.processId());
        workspace->setProcess(pid);
        driver.emplace(
            pid, [this](LogLevel level, const QString& text) { journal << level.rawValue() + ": " + text; },
            LogicServices{defaults, queue, platform::Clock::shared(), *workspace, paths, prompter});
        return true;
    }
    // The program's process while Logic's binding finds it running on this workspace.
    std::optional<qint64> runningProcess() const {
        const auto application = LogicApp::runningApplication(*workspace);
        return application ? std::optional<qint64>(application->processIdentifier()) : std::nullopt;
    }
    // Ends the program with SIGTERM; true when it ended within the tests' patience (or was not running).
    bool stop() {
        if (process.state() == QProcess::NotRunning)
            return true;
        ::kill(pid, SIGTERM);
        return process.waitForFinished(platform::testPatienceMs);
    }

    sim::RuntimeFolder runtime;
    QTemporaryDir home;
    QProcess process;
    qint32 pid = 0;
    platform::AppPaths paths;
    std::unique_ptr<platform::LinuxWorkspace> machine;
    std::unique_ptr<platform::OneProcessWorkspace> workspace;
    platform::FakeUserDefaults defaults;
    platform::VirtualClock queueClock;
    platform::ManualMainQueue queue{queueClock};
    platform::ScriptedPrompter prompter;
    QStringList journal;
    std::optional<LogicProDriver> driver;
};

} // namespace orvane::logic::testing
