// The driver's windows, selected strip, Browser, arrow-key selection and guarded click against the simulated Logic
// program, started
// on a temporary home and runtime folder with a three-track project and read over its socket.

#include "LogicOrvane/driver/Controls.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "LogicOrvane/driver/Windows.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/InputSynth.h"
#include "platform/LinuxWorkspace.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "platform/fakes/ManualMainQueue.h"
#include "platform/fakes/ScriptedPrompter.h"
#include "platform/fakes/VirtualClock.h"
#include "sim/logic/LogicProject.h"
#include "tests/platform/WaitFor.h"
#include "tests/sim/RuntimeFolder.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <signal.h>

using namespace orvane;
using namespace orvane::logic;
using namespace orvane::platform;
using orvane::sim::logic::LogicProject;

namespace {

// Runs the simulated Logic as a separate process and points a real-time driver at its pid. Two
// views are compared: what the driver reads through accessibility, and the state file the program
// writes. The second lags behind an action, so tests poll it with waitFor. The temporary folders
// are declared before the process, so they outlive it.
class LogicWindowsProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        LogicProject project;
        project.name = QStringLiteral("Trio");
        project.tracks = {{1,
                           QStringLiteral("Basse"),
                           LogicProject::Kind::softwareInstrument,
                           {{}, QStringLiteral("Alchemy"), {QStringLiteral("Compressor")}, {}},
                           {},
                           false},
                          {2, QStringLiteral("Voix"), LogicProject::Kind::audio, {{}, {}, {}, {}}, {}, false},
                          {3, QStringLiteral("Réverbe"), LogicProject::Kind::aux, {}, {}, false}};
        // Selects "Voix", the middle track, which leaves one track to move to on either side.
        project.selected = 2;
        const QString projectFile = home.filePath("trio.json");
        QFile file(projectFile);
        // A failed ASSERT here skips the test body but not TearDown, where quit() returns at once
        // if the program is not running.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(project.toJson());
        file.close();

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The rest of the environment is inherited; only the home folder and the folder for
        // pictures are moved into the temporary one.
        environment.insert("HOME", home.path());
        environment.insert("ORVANE_SHOTS_DIR", home.filePath("shots"));
        logic.setProcessEnvironment(environment);
        logic.start(QStringLiteral(ORVANE_SIM_LOGIC_BUNDLE "/Contents/MacOS/Logic Pro"),
                    QStringList{"--language", "fr", "--project", projectFile, "--state-file", state()} +
                        extraArguments);
        ASSERT_TRUE(logic.waitForStarted(testPatienceMs));
        pid = qint32(logic.processId());
        // A started process need not be ready to answer, so the first output is awaited before the
        // driver is built.
        ASSERT_TRUE(logic.waitForReadyRead(testPatienceMs));
        // The same home as the program's, so that driver and program look in one place.
        paths.home = home.path();
        paths.systemRoot = home.filePath("root");
        workspace = std::make_unique<LinuxWorkspace>(paths);
        driver.emplace(
            pid, [this](LogLevel level, const QString& text) { journal << level.rawValue() + ": " + text; },
            LogicServices{defaults, queue, Clock::shared(), *workspace, paths, prompter, input});
    }
    void TearDown() override { quit(); }
    // Ends the program with SIGTERM and waits for it. A test may call it early to read what is
    // written at quitting; the call from TearDown then does nothing.
    void quit() {
        if (logic.state() == QProcess::NotRunning)
            return;
        ::kill(pid, SIGTERM);
        EXPECT_TRUE(logic.waitForFinished(testPatienceMs));
    }
    QString state() const { return home.filePath("state.json"); }
    // Gives -1 when the file cannot be opened, is not valid JSON or has no such key. No track has
    // that number, so a waitFor simply tries again.
    int selectedInState() const {
        QFile file(state());
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        return QJsonDocument::fromJson(file.readAll()).object().value("selected").toInt(-1);
    }
    // Gives no value while the file cannot be opened, so that comparing with true or false fails
    // and the wait goes on.
    std::optional<bool> browserShown() const {
        QFile file(state());
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return QJsonDocument::fromJson(file.readAll()).object().value("browser").toBool();
    }

    // More of the program's arguments, set by a test's fixture.
    QStringList extraArguments;
    sim::RuntimeFolder runtime;
    QTemporaryDir home;
    QProcess logic;
    qint32 pid = 0;
    AppPaths paths;
    std::unique_ptr<LinuxWorkspace> workspace;
    FakeUserDefaults defaults;
    // Nothing here runs on the main queue; the driver waits in real time for the program.
    VirtualClock queueClock;
    ManualMainQueue queue{queueClock};
    ScriptedPrompter prompter;
    // Runs on the real clock, unlike the queue, because the keys go to another process that needs
    // real time to react.
    InputSynth input{Clock::shared()};
    QStringList journal;
    std::optional<LogicProDriver> driver;
};

TEST_F(LogicWindowsProgramTest, TheSelectedStripIsTheSelectedTracksOverTheSocket) {
    // The window carries its frame along, which safeStrip needs to place the strips within it.
    const WindowFrame window = driver->windows().findInsertionWindow(false);
    EXPECT_EQ(window.window.title(), "Trio - Pistes");
    EXPECT_EQ(driver->windows().safeStrip(window).stringAttribute("AXDescription"), "Voix");
    // The whole journal is compared, including the count of 26 elements walked, so a change in the
    // program's tree or in the walk shows up here.
    EXPECT_EQ(journal, (QStringList{"info: Fenêtre au premier plan : « Trio - Pistes » (fenêtre principale).",
                                    "info: 1 tranche de console trouvée (26 éléments AX parcourus).",
                                    "info: Tranche « Voix » : tranche gauche de l'inspecteur (piste sélectionnée ; "
                                    "Mixer fermé)."}))
        << journal.join("\n").toStdString();
    QStringList names;
    for (const TrackHeader& header : driver->trackList().trackHeaders(window.window))
        names << header.name + (header.selected ? "*" : "");
    EXPECT_EQ(names, (QStringList{"Basse", "Voix*", "Réverbe"}));
}

TEST_F(LogicWindowsProgramTest, TheStartTrackIsSelectedAgainWithTheArrows) {
    const auto window = driver->trackList().tracksWindow();
    ASSERT_TRUE(window);
    // Read once and used for both selections, as nothing here moves the window.
    const QRectF frame = *window->frame();
    ASSERT_TRUE(driver->selection().selectTrack("Réverbe", *window, frame)) << journal.join("\n").toStdString();
    // The program must have taken the first arrow before the second selection starts, otherwise
    // the next step would set out from the wrong track.
    ASSERT_TRUE(waitFor([&] { return selectedInState() == 3; }));
    EXPECT_TRUE(driver->selection().selectTrackAndHold("Voix", *window, frame)) << journal.join("\n").toStdString();
    EXPECT_TRUE(waitFor([&] { return selectedInState() == 2; }));
    // Every key posted to this Logic, its receipt in time or not: a loaded program may confirm a key
    // after its post stopped waiting, and the selection above shows that both keys arrived.
    QList<quint16> keys;
    for (const InputSynth::Entry& entry : input.log()) {
        // An entry without a target counts as meant for this process; only those aimed at another
        // pid are left out.
        if (entry.kind == InputSynth::Kind::KeyDown && entry.target.value_or(pid) == pid)
            keys << entry.keyCode;
    }
    // 125 is the down arrow, from track 2 to 3, and 126 the up arrow, back to 2. One key per move
    // shows that the driver neither overshoots nor repeats a key.
    EXPECT_EQ(keys, (QList<quint16>{125, 126}));
    EXPECT_TRUE(journal.contains("info: Piste « Voix » sélectionnée (1 flèche)."));
}

// The program started with the focus in its Piano Roll and a Tracks pane that refuses it.
class LogicFocusProgramTest : public LogicWindowsProgramTest {
protected:
    // Set in the constructor because SetUp, which starts the program with these arguments, runs
    // after it.
    LogicFocusProgramTest() { extraArguments = {"--focus", "editor", "--tracks-pane-focus", "refused"}; }
};

TEST_F(LogicFocusProgramTest, NoArrowLeavesWhileTheEditorKeepsTheFocus) {
    const auto window = driver->trackList().tracksWindow();
    ASSERT_TRUE(window);
    EXPECT_FALSE(driver->selection().selectTrack("Réverbe", *window, *window->frame()));
    // Not even a click may be sent: the check covers every kind of input, not just the arrows.
    EXPECT_TRUE(input.log().isEmpty());
    EXPECT_EQ(journal.last(), "error: Sélection de la piste « Réverbe » arrêtée : focus clavier hors de la zone Pistes "
                              "(AXGroup « Éditeur Piano Roll ») (même après AXFocused sur le volet Pistes). Aucune "
                              "flèche envoyée (elles pourraient modifier des notes dans un éditeur).");
    // Read without waiting, since no change is expected: the selection is still the one set in
    // SetUp.
    EXPECT_EQ(selectedInState(), 2);
}

TEST_F(LogicWindowsProgramTest, AClosedMainWindowIsReopened) {
    const auto main = driver->trackList().tracksWindow();
    ASSERT_TRUE(main);
    QList<AXNode> close;
    for (const AXNode& child : main->children()) {
        // The close button is recognized by its subrole, which does not depend on the program's
        // language.
        if (child.stringAttribute("AXSubrole") == "AXCloseButton")
            close << child;
    }
    ASSERT_EQ(close.size(), 1);
    close.first().perform("AXPress");
    // The press returns before the window is necessarily gone, so the driver is asked until it no
    // longer finds a tracks window.
    ASSERT_TRUE(waitFor([&] { return !driver->trackList().tracksWindow(); }));

    const WindowFrame reopened = driver->windows().ensureMainWindow("créer la piste");
    EXPECT_EQ(reopened.window.title(), "Trio - Pistes");
    // Only the first and last lines are compared, the reason for reopening and the success; what
    // is logged in between is left open.
    EXPECT_EQ(journal.first(),
              "info: Fenêtre principale « … - Pistes » fermée : Fenêtre › Ouvrir la fenêtre principale pour créer la "
              "piste…");
    EXPECT_EQ(journal.last(), "success: Fenêtre principale rouverte : « Trio - Pistes ».");
}

TEST_F(LogicWindowsProgramTest, TheBrowserIsShownAndHiddenAndDrawn) {
    EXPECT_EQ(driver->browserPanelState(), BrowserPanelState::closed);
    EXPECT_TRUE(driver->setBrowserOpen(true));
    // Checks the program's own state as well, so that the driver's answer is not the sole evidence
    // that the panel is shown.
    EXPECT_TRUE(waitFor([&] { return browserShown() == true; }));
    EXPECT_EQ(driver->browserPanelState(), BrowserPanelState::open);
    EXPECT_TRUE(driver->setBrowserOpen(false));
    EXPECT_TRUE(waitFor([&] { return browserShown() == false; }));
    // Left open on purpose: the picture taken at quitting has to contain the panel.
    EXPECT_TRUE(driver->setBrowserOpen(true));
    EXPECT_EQ(journal, (QStringList{"info: Browser rouvert.", "info: Browser refermé.", "info: Browser rouvert."}));

    // The picture of the main window at quitting shows the panel at the window's right.
    const auto frame = driver->trackList().tracksWindow()->frame();
    ASSERT_TRUE(frame);
    quit();
    const QImage shot(home.filePath("shots/logic-main.png"));
    ASSERT_FALSE(shot.isNull());
    // Samples a point 150 from the right edge and 20 above the bottom, inside the panel. In a
    // window 1440 wide that would be column 1290. The colour expected there is the panel's
    // background.
    EXPECT_EQ(QColor(shot.pixel(int(frame->width()) - 150, int(frame->height()) - 20)), QColor(0x22, 0x22, 0x24));
}

TEST_F(LogicWindowsProgramTest, AHoverClickOnASlotsOpenButtonOpensItsPluginWindowAmongLogicsWindows) {
    const WindowFrame window = driver->windows().findInsertionWindow(false);
    // "Basse" is the track that carries Alchemy, while the program starts on "Voix", whose strip
    // has no such slot.
    ASSERT_TRUE(driver->selection().selectTrack("Basse", window.window, window.frame))
        << journal.join("\n").toStdString();
    // The strip is read only once the program has recorded the new selection; before that it could
    // still be that of "Voix".
    ASSERT_TRUE(waitFor([&] { return selectedInState() == 1; }));
    const auto strip = driver->strips().selectedStrip(window.window, window.frame).strip;
    ASSERT_TRUE(strip);
    std::optional<AXNode> openButton;
    for (const StripSlot& slot : driver->stripSlots(*strip)) {
        if (slot.pluginName == "Alchemy")
            openButton = slotControls(childrenWithSnapshots(slot.node))->openButton;
    }
    ASSERT_TRUE(openButton);
    // Asks the application for its windows at each call, so the same check serves before the click
    // and while waiting after it. A window without a title counts as no match.
    const auto pluginWindowShown = [&] {
        for (const AXNode& shown : elementList(driver->app.attribute("AXWindows"))) {
            if (shown.title().value_or(QString()).contains("Alchemy"))
                return true;
        }
        return false;
    };
    // Rules out a window that was open beforehand, which would make the final check pass without a
    // click.
    EXPECT_FALSE(pluginWindowShown());
    // The slot is built by hand around the open button and its current frame, which must exist:
    // value() throws when it does not.
    driver->guardedHoverClick(Slot{*openButton, std::nullopt, openButton->frame().value(), {}, "Alchemy", {}, {}});
    EXPECT_TRUE(waitFor(pluginWindowShown)) << journal.join("\n").toStdString();
}

} // namespace
