// A new software-instrument track created in the simulated Logic program, run as a child process
// in French and read over its socket in real time, then undone through the program's Edit menu.

#include "LogicOrvane/driver/LogicProDriver.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/LinuxWorkspace.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "platform/fakes/ManualMainQueue.h"
#include "platform/fakes/ScriptedPrompter.h"
#include "platform/fakes/VirtualClock.h"
#include "tests/platform/WaitFor.h"
#include "tests/sim/RuntimeFolder.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <signal.h>

using namespace orvane;
using namespace orvane::logic;
using namespace orvane::platform;

namespace {

QJsonObject state(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The track names of the program's state file, and the selected one's.
QStringList trackNames(const QString& path) {
    QStringList names;
    for (const QJsonValue track : state(path).value("tracks").toArray())
        names << track["name"].toString();
    return names;
}

QString selectedTrack(const QString& path) {
    const QJsonObject project = state(path);
    for (const QJsonValue track : project.value("tracks").toArray()) {
        if (track["number"].toInt() == project.value("selected").toInt())
            return track["name"].toString();
    }
    return {};
}

TEST(LogicTrackCreationProgram, ANewTrackIsCreatedAndStaysSelectedThenTheEditMenuUndoesIt) {
    sim::RuntimeFolder runtime;
    QTemporaryDir home;
    const QString stateFile = home.filePath("state.json");
    QProcess logic;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ORVANE_SYSTEM_ROOT", home.filePath("root"));
    logic.setProcessEnvironment(environment);
    logic.start(QStringLiteral(ORVANE_SIM_LOGIC_BUNDLE "/Contents/MacOS/Logic Pro"),
                {"--language", "fr", "--state-file", stateFile});
    ASSERT_TRUE(logic.waitForStarted(5000));
    const auto pid = qint32(logic.processId());
    ASSERT_TRUE(logic.waitForReadyRead(20000));

    AppPaths paths;
    paths.home = home.path();
    paths.systemRoot = home.filePath("root");
    LinuxWorkspace workspace(paths);
    FakeUserDefaults defaults;
    // The driver waits in real time for the program; nothing here runs on the main queue.
    VirtualClock queueClock;
    ManualMainQueue queue(queueClock);
    ScriptedPrompter prompter;
    QStringList journal;
    LogicProDriver driver(pid, [&](LogLevel level, const QString& text) { journal << level.rawValue() + ": " + text; },
                          {defaults, queue, Clock::shared(), workspace, paths, prompter});

    const CaptureTracks created = driver.createSoftwareInstrumentTrack(true);
    EXPECT_EQ(created.test, "Inst 8");
    EXPECT_EQ(created.index, 1);
    EXPECT_EQ(created.headerCount, 8);
    EXPECT_EQ(journal.last(),
              "success: Nouvelle piste d'instrument logiciel « Inst 8 » créée et sélectionnée (position 2 sur 8).");
    EXPECT_TRUE(waitFor([&] { return selectedTrack(stateFile) == "Inst 8"; }))
        << selectedTrack(stateFile).toStdString();

    EXPECT_TRUE(driver.performUndo());
    EXPECT_EQ(journal.last(), "info: Menu Édition › « Annuler Nouvelle piste d’instrument logiciel ».");
    EXPECT_TRUE(waitFor([&] { return !trackNames(stateFile).contains("Inst 8"); }));
    EXPECT_EQ(selectedTrack(stateFile), "Basse");

    ::kill(pid, SIGTERM);
    EXPECT_TRUE(logic.waitForFinished(10000));
}

} // namespace
