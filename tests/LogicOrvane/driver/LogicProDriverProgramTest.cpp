// The driver's menu-bar command and click against the simulated Logic program, run as a child
// process in French and read over its socket.

#include "LogicOrvane/driver/LogicProDriver.h"
#include "LogicOrvane/driver/Windows.h"
#include "platform/AppPaths.h"
#include "platform/InputSynth.h"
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
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <signal.h>

using namespace orvane;
using namespace orvane::logic;
using namespace orvane::platform;

namespace {

// The name of the track the program's state file says is selected; empty before it is written.
QString selectedTrack(const QString& state) {
    QFile file(state);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A half-written or malformed file parses to an empty object, so the loop has nothing to visit
    // and the result is empty. A caller can therefore keep polling while the program is still
    // writing.
    const QJsonObject project = QJsonDocument::fromJson(file.readAll()).object();
    for (const QJsonValue track : project.value("tracks").toArray()) {
        // toInt() gives 0 for an absent value, so a file without "selected" can match only a track
        // whose number is 0 or missing.
        if (track["number"].toInt() == project.value("selected").toInt())
            return track["name"].toString();
    }
    return {};
}

// The menu commands the program's state file says were pressed.
QStringList pressedCommands(const QString& state) {
    QFile file(state);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList commands;
    for (const QJsonValue command : QJsonDocument::fromJson(file.readAll()).object().value("commands").toArray())
        commands << command.toString();
    return commands;
}

// The header of the track named `name`: the layout item whose text field holds it.
std::optional<AXNode> headerOf(const AXNode& window, const QString& name) {
    // Breadth-first walk: nodes leave the front of the list and their children join the back. The
    // text field must be a direct child of the layout item, and it is the layout item that is
    // returned, so its frame covers the whole header rather than the name alone.
    QList<AXNode> pending{window};
    while (!pending.isEmpty()) {
        const AXNode node = pending.takeFirst();
        const QList<AXNode> children = node.children();
        if (node.role() == "AXLayoutItem") {
            for (const AXNode& child : children) {
                if (child.role() == "AXTextField" && child.value() == name)
                    return node;
            }
        }
        pending.append(children);
    }
    return std::nullopt;
}

TEST(LogicProDriverProgram, PressesATrackCommandByItsLabelAndSelectsATrackByAClickOnItsHeader) {
    sim::RuntimeFolder runtime;
    // Declared before the process, so destroyed after it: the folder holding the state file
    // outlives the program. If an ASSERT leaves the test early, QProcess's destructor kills the
    // child.
    QTemporaryDir home;
    const QString state = home.filePath("state.json");
    QProcess logic;
    logic.start(QStringLiteral(ORVANE_SIM_LOGIC_BUNDLE "/Contents/MacOS/Logic Pro"),
                {"--language", "fr", "--state-file", state});
    ASSERT_TRUE(logic.waitForStarted(testPatienceMs));
    const auto pid = qint32(logic.processId());
    // The state file is read straight after the first output, without polling, so the program has
    // to write it before it prints.
    ASSERT_TRUE(logic.waitForReadyRead(testPatienceMs));
    EXPECT_EQ(selectedTrack(state), "Basse");

    AppPaths paths;
    paths.home = home.path();
    paths.systemRoot = home.filePath("root");
    LinuxWorkspace workspace(paths);
    FakeUserDefaults defaults;
    VirtualClock clock;
    ManualMainQueue queue(clock);
    ScriptedPrompter prompter;
    InputSynth input(clock);
    QStringList journal;
    LogicProDriver driver(pid, [&](LogLevel level, const QString& text) { journal << level.rawValue() + ": " + text; },
                          {defaults, queue, clock, workspace, paths, prompter, input});

    EXPECT_EQ(driver.pressTrackMenuItem(LogicLabel::newSoftwareInstrumentTrack), std::nullopt);
    EXPECT_EQ(journal, QStringList{"info: Menu Piste › « Nouvelle piste d’instrument logiciel »."});
    // The press takes effect in another process, so its trace in the state file is polled for.
    // Comparing the whole list afterwards also catches a wrong or additional command.
    EXPECT_TRUE(waitFor([&] { return !pressedCommands(state).isEmpty(); }));
    EXPECT_EQ(pressedCommands(state), QStringList{"track/newSoftwareInstrumentTrack"});

    const auto window = projectWindow(driver.app);
    ASSERT_TRUE(window);
    const auto header = headerOf(*window, "Batterie");
    ASSERT_TRUE(header && header->frame());
    const QPointF centre = header->frame()->center();
    // Parks the pointer away from the header, so the last pointer check can tell that the click
    // left it where it was.
    input.warpPointer(QPointF(5, 5));
    driver.postMouseClick(centre);
    EXPECT_TRUE(waitFor([&] { return selectedTrack(state) == "Batterie"; })) << selectedTrack(state).toStdString();
    // One click logs two entries, and both must carry the header's centre and the program's pid.
    const QList<InputSynth::Entry> events = input.log();
    ASSERT_EQ(events.size(), 2);
    for (const InputSynth::Entry& event : events) {
        EXPECT_EQ(event.point, centre);
        EXPECT_EQ(event.target, pid);
    }
    EXPECT_EQ(input.pointer(), QPointF(5, 5));

    ::kill(pid, SIGTERM);
    EXPECT_TRUE(logic.waitForFinished(testPatienceMs));
}

} // namespace
