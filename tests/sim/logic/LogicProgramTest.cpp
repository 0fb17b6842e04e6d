// The simulated Logic program run as the edition meets it: a child process serving its tree and
// input over its socket, read and driven from here, writing its state, answering "activate",
// ended by SIGTERM; and on an X server of the test's own, its window clicked and photographed, and
// a plug-in window it opens found and photographed as the edition's window finder does.

#include "LogicOrvane/capture/LogicWindowFinder.h"
#include "OrvaneCore/insertion/AXNode.h"
#include "platform/AppPaths.h"
#include "platform/Bundle.h"
#include "platform/InputSynth.h"
#include "platform/LinuxScreenCapture.h"
#include "platform/LinuxWorkspace.h"
#include "platform/MacKeyCodes.h"
#include "platform/QtMainQueue.h"
#include "platform/SystemClock.h"
#include "platform/X11WindowList.h"
#include "platform/ax/Accessibility.h"
#include "sim/logic/LogicPainter.h"
#include "tests/platform/WaitFor.h"
#include "tests/platform/XvfbServer.h"
#include "tests/platform/x11/OtherClient.h"
#include "tests/sim/RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <signal.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

using namespace orvane;
using namespace orvane::platform;
using namespace orvane::platform::ax;
using namespace std::chrono_literals;

namespace {

// The program started with `arguments` in `home`, until it says it is ready.
class LogicProgram {
public:
    // An empty `display` leaves DISPLAY and the Qt platform as the test inherited them; a given
    // one makes the child open real windows on that server. Returns false when the program does
    // not start in time, prints nothing in time, or prints another first line than the ready line.
    bool start(const QString& home, const QStringList& arguments, const QString& display = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home);
        if (!display.isEmpty()) {
            environment.insert("DISPLAY", display);
            environment.insert("QT_QPA_PLATFORM", "xcb");
        }
        // The environment is read when the process starts, so it has to be set before `start`.
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(ORVANE_SIM_LOGIC_BUNDLE "/Contents/MacOS/Logic Pro"), arguments);
        if (!process.waitForStarted(testPatienceMs))
            return false;
        // Kept as a copy because QProcess gives 0 once the process has ended.
        pid = qint32(process.processId());
        // The ready line carries the program's own pid; comparing it makes sure that the pid the
        // tests use to reach its tree and its windows is the one the program knows itself by.
        return process.waitForReadyRead(testPatienceMs) &&
               process.readLine().trimmed() == QByteArray("logic ready ") + QByteArray::number(pid);
    }
    // A process killed by the signal itself would report a crash exit, so asking for a normal exit
    // with code 0 shows that the program catches SIGTERM and leaves by its own path.
    bool terminate() {
        ::kill(pid, SIGTERM);
        return process.waitForFinished(testPatienceMs) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

    QProcess process;
    qint32 pid = 0;
};

// Gives -1 when the file cannot be opened, does not parse or holds no whole number under
// "selected". Waits can therefore poll it at any moment and simply try again.
int selectedIn(const QString& state) {
    QFile file(state);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return QJsonDocument::fromJson(file.readAll()).object().value("selected").toInt(-1);
}

// The name comes from the text field but the frame from the layout item around it, in screen
// coordinates. A missing name becomes an empty string and a missing frame an empty rectangle.
struct Header {
    QString name;
    QRectF frame;
};

// The tracks' headers as the edition finds them under the main window: layout items whose text
// field holds the track's name, top to bottom.
QList<Header> headersOf(const AXNode& window) {
    // Adds one entry for each text field directly under a layout item; a layout item without one
    // adds nothing.
    QList<Header> headers;
    QList<AXNode> pending{window};
    while (!pending.isEmpty()) {
        const AXNode node = pending.takeFirst();
        const QList<AXNode> children = node.children();
        if (node.role() == "AXLayoutItem")
            for (const AXNode& child : children)
                if (child.role() == "AXTextField")
                    headers.append({child.value().value_or(QString()), node.frame().value_or(QRectF())});
        // Children go to the back of the queue, so headers come out level by level and, within a
        // level, in the tree's own order. Nothing sorts them by position, and the tests that index
        // the list rely on this order.
        pending.append(children);
    }
    return headers;
}

// Asks the application again at each call. Neither the attribute nor its element is checked before
// use, so the program must be running and have a main window.
AXNode mainWindowOf(qint32 pid) {
    return AXNode(*AXNode::application(pid).attribute("AXMainWindow")->asElement());
}

// Covers the program without a display of the test's own, in one run: found through the workspace,
// read through its tree, driven by a posted key, brought to the front, then ended. The order
// matters at the end, since the socket folder may only be empty after the exit.
TEST(LogicProgramTest, ServesItsTreeTakesInputWritesItsStateAnswersActivateAndQuitsOnSigterm) {
    // Stands before the program starts; the end of the test counts what lies in this folder's
    // sockets, one while the program runs and none after.
    sim::RuntimeFolder runtime;
    QTemporaryDir home;
    const QString state = home.filePath("state.json");
    LogicProgram logic;
    ASSERT_TRUE(logic.start(home.path(), {"--language", "fr", "--state-file", state}));
    const qint32 pid = logic.pid;

    // The workspace gets the same home as the program, and a system root inside the temporary
    // folder.
    AppPaths paths;
    paths.systemRoot = home.filePath("root");
    paths.home = home.path();
    LinuxWorkspace workspace(paths);
    std::shared_ptr<RunningApplication> running;
    // Polls because the workspace may list the application a little after its ready line. Matching
    // the pid keeps out other copies with the same bundle identifier.
    ASSERT_TRUE(waitFor([&] {
        for (const auto& application : workspace.runningApplications("com.apple.logic10"))
            if (application->processIdentifier() == pid)
                running = application;
        return running != nullptr;
    }));
    EXPECT_EQ(running->localizedName(), "Logic Pro");
    const auto bundle = Bundle::read(running->bundlePath());
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->string("CFBundleShortVersionString"), "11.1");
    EXPECT_EQ(bundle->string("CFBundleVersion"), "6140");

    // Only the window's title and track names are compared as text, and the title is in French
    // because the program was started with `--language fr`.
    const AXNode window = mainWindowOf(pid);
    EXPECT_EQ(window.title(), "Démo - Pistes");
    QStringList names;
    for (const Header& header : headersOf(window)) {
        names.append(header.name);
        // The main window takes the right part of a screen 2560 wide: 1060 + 1500 = 2560. A frame
        // given relative to the window instead of the screen would start left of 1060 and fail
        // here.
        EXPECT_TRUE(QRectF(1060, 0, 1500, 1000).contains(header.frame)) << header.name.toStdString();
    }
    EXPECT_EQ(names, QStringList({"Basse", "Voix", "Batterie", "Kick", "Caisse claire", "Réverbe", "Stereo Out"}));

    // Read once without waiting, so the program must have written its state before it printed the
    // ready line. Tracks count from 1 here: one press of the down arrow takes the value from 1 to
    // 2.
    EXPECT_EQ(selectedIn(state), 1);
    InputSynth synth;
    EXPECT_TRUE(synth.postKey(pid, MacKeyCodes::downArrow, 0, true));
    EXPECT_TRUE(synth.postKey(pid, MacKeyCodes::downArrow, 0, false));
    EXPECT_TRUE(waitFor([&] { return selectedIn(state) == 2; }));

    // "activate" on its single-instance socket brings it back to the front.
    const AXNode application = AXNode::application(pid);
    // Taken out of the front first; otherwise the wait below would succeed at once, whether or not
    // `activate` had done anything.
    ASSERT_EQ(application.setAttribute("AXFrontmost", Value::boolean(false)), Error::Success);
    EXPECT_TRUE(running->activate());
    EXPECT_TRUE(waitFor([&] { return application.attribute("AXFrontmost") == Value::boolean(true); }));

    // On Unix, Qt lists sockets only when QDir::System is asked for; QDir::Files alone would find
    // none and make the last check pass for nothing.
    const auto sockets = [&] { return QDir(runtime.sockets()).entryList(QDir::System | QDir::Files); };
    EXPECT_EQ(sockets().size(), 1);
    EXPECT_TRUE(logic.terminate());
    // No wait is needed, since `terminate` returns true only once the process has ended.
    EXPECT_TRUE(sockets().isEmpty());
}

// The quit command must do what SIGTERM does in the test above: exit code 0 and no socket left
// behind.
TEST(LogicProgramTest, ItsQuitCommandEndsTheProgramInOrder) {
    sim::RuntimeFolder runtime;
    QTemporaryDir home;
    LogicProgram logic;
    ASSERT_TRUE(logic.start(home.path(), {"--language", "fr"}));
    const AXNode bar(*AXNode::application(logic.pid).attribute("AXMenuBar")->asElement());
    // Reached by position: the bar's second entry, its menu, that menu's second item. The title
    // check that follows stops the test before it presses something else if the order changes.
    const AXNode quit = bar.children()[1].children()[0].children()[1];
    ASSERT_EQ(quit.title(), "Quitter Logic Pro");
    // Success is required here, so the program has to answer the press before it goes.
    EXPECT_EQ(quit.perform("AXPress"), Error::Success);
    ASSERT_TRUE(logic.process.waitForFinished(testPatienceMs));
    EXPECT_EQ(logic.process.exitCode(), 0);
    EXPECT_TRUE(QDir(runtime.sockets()).entryList(QDir::System | QDir::Files).isEmpty());
}

// The track's number is the text "un" where a whole number belongs. The message must name the
// place by index and key, so the first track's fault reads `tracks[0].number`.
TEST(LogicProgramTest, ABadProjectEndsItWithAClearMessageAndCode2) {
    QTemporaryDir folder;
    QFile file(folder.filePath("bad.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"tracks": [{"number": "un"}]})");
    // Closed before the launch so that the buffered text is on disk when the program reads it.
    file.close();
    // A bare process instead of LogicProgram, whose `start` waits for a ready line; here the
    // program must end instead.
    QProcess logic;
    logic.start(QStringLiteral(ORVANE_SIM_LOGIC_BUNDLE "/Contents/MacOS/Logic Pro"), {"--project", file.fileName()});
    ASSERT_TRUE(logic.waitForFinished(testPatienceMs));
    EXPECT_EQ(logic.exitCode(), 2);
    EXPECT_TRUE(logic.readAllStandardError().contains("tracks[0].number: expected a whole number"));
}

// The first element below `from` (itself included) that `matches`, breadth first.
std::optional<AXNode> findBelow(const AXNode& from, const std::function<bool(const AXNode&)>& matches) {
    QList<AXNode> pending{from};
    while (!pending.isEmpty()) {
        const AXNode node = pending.takeFirst();
        if (matches(node))
            return node;
        // Children are asked for only after a node has failed the test, so a match near the top
        // spares reading the rest of the tree.
        pending.append(node.children());
    }
    return std::nullopt;
}

// The item titled `title` of `menu` once it shows there.
std::optional<AXNode> itemOnceShown(const AXNode& menu, const QString& title) {
    std::optional<AXNode> found;
    // The outcome of the wait is not looked at: on a timeout `found` is still empty, which is the
    // answer for "not shown". The menu's children are read again at each round, and of two items
    // with the same title the last is kept.
    waitFor([&] {
        for (const AXNode& item : menu.children())
            if (item.title() == title)
                found = item;
        return found.has_value();
    });
    return found;
}

// The inspector's strip of the program's main window.
std::optional<AXNode> inspectorStripOf(qint32 pid) {
    // The strip is recognised by its French help text, so the program must run with `--language
    // fr`. It looks once, without waiting.
    return findBelow(mainWindowOf(pid), [](const AXNode& node) {
        return node.stringAttribute("AXHelp") == "Tranche de console, inspecteur gauche";
    });
}

// The slot menu of the application, as a context menu is.
std::optional<AXNode> slotMenuOf(qint32 pid) {
    // An open slot menu hangs directly under the application, not under the window. None means
    // that no such menu is open, which a test also uses to check that a choice closed it.
    for (const AXNode& child : AXNode::application(pid).children())
        if (child.role() == "AXMenu")
            return child;
    return std::nullopt;
}

// The submenu reached from the menu that the inspector strip's `control`-th control opens, its
// items titled `path` pressed one after the other; none when one does not show.
std::optional<AXNode> submenuReached(qint32 pid, int control, const QStringList& path) {
    // `control` counts from 0, so a strip of four controls takes 0 to 3; the size is checked
    // before the index is used.
    const auto strip = inspectorStripOf(pid);
    if (!strip || strip->children().size() <= control ||
        strip->children()[control].perform("AXPress") != Error::Success)
        return std::nullopt;
    std::optional<AXNode> menu;
    // A successful press does not mean the menu is already in the tree, hence the wait. The lambda
    // fills `menu` as it tests it.
    if (!waitFor([&] { return (menu = slotMenuOf(pid)).has_value(); }))
        return std::nullopt;
    // For the path Réverbération, ChromaVerb, the first round moves `menu` from the slot menu to
    // the category's submenu and the second to the plug-in's variants. An empty path would return
    // the slot menu itself.
    for (const QString& title : path) {
        const auto item = itemOnceShown(*menu, title);
        // The children are counted after the press. An item that leads further holds exactly one
        // child, its submenu; an item without one ends the walk with none.
        if (!item || item->perform("AXPress") != Error::Success || item->children().size() != 1)
            return std::nullopt;
        menu = item->children().first();
    }
    return menu;
}

// Follows one insertion from the press to its two results, the state file and the redrawn strip.
// Basse starts with four controls; filling the empty one at index 3 must leave five, with a new
// empty slot at index 4.
TEST(LogicProgramTest, APluginWalkedToInASlotMenuAppearsInItsSlot) {
    sim::RuntimeFolder runtime;
    QTemporaryDir home;
    const QString state = home.filePath("state.json");
    LogicProgram logic;
    ASSERT_TRUE(logic.start(home.path(), {"--language", "fr", "--state-file", state, "--slot-gesture",
                                          "empty-press=menu:100", "--variants", "ChromaVerb=mono,stereo"}));
    // Basse: its MIDI FX slot, Alchemy, Compressor, then the empty Audio FX slot.
    const auto strip = inspectorStripOf(logic.pid);
    ASSERT_TRUE(strip);
    ASSERT_EQ(strip->children().size(), 4);
    const auto reached = submenuReached(logic.pid, 3, {"Réverbération", "ChromaVerb"});
    ASSERT_TRUE(reached);
    const QList<AXNode> path{*reached};
    // Waits for one variant to show before the whole list is read and compared.
    ASSERT_TRUE(itemOnceShown(path.last(), "Mono"));
    QStringList variants;
    for (const AXNode& variant : path.last().children())
        variants << variant.title().value_or("?");
    EXPECT_EQ(variants, QStringList({"Mono", "Stéréo"}));
    // Index 1 is « Stéréo », as the list just compared shows.
    ASSERT_EQ(path.last().children()[1].perform("AXPress"), Error::Success);

    EXPECT_TRUE(waitFor([&] {
        QFile file(state);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QJsonArray tracks = QJsonDocument::fromJson(file.readAll()).object().value("tracks").toArray();
        // The whole array is compared, so the plug-in must come after Compressor and only once. An
        // empty track list is ruled out before its first entry is read.
        return !tracks.isEmpty() &&
               tracks[0].toObject().value("audioFx").toArray() == QJsonArray({"Compressor", "ChromaVerb"});
    }));
    // Looked up again to see the slots as they are after the insertion. It is read without a wait,
    // so the tree must be up to date by the time the state file shows the plug-in.
    const auto drawn = inspectorStripOf(logic.pid);
    ASSERT_TRUE(drawn);
    QStringList shown;
    for (const AXNode& slot : drawn->children())
        shown << slot.stringAttribute("AXDescription").value_or("");
    EXPECT_EQ(shown, QStringList({"Module MIDI", "Alchemy", "Compressor", "ChromaVerb", "module audio"}));
    EXPECT_FALSE(slotMenuOf(logic.pid));
    EXPECT_TRUE(logic.terminate());
}

// A file that cannot be opened or parsed gives an empty object, whose missing values read as
// false, zero or empty. In a wait that only means another round.
QJsonObject stateIn(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

// Each argument has its visible effect. The first insertion is recorded, reopens the Browser and
// renames track 1 to Piano; the second ends the program without being recorded; and ChromaVerb is
// offered nowhere.
TEST(LogicProgramTest, WhatABatchCaptureMeetsComesFromItsArguments) {
    sim::RuntimeFolder runtime;
    QTemporaryDir home;
    const QString state = home.filePath("state.json");
    LogicProgram logic;
    ASSERT_TRUE(
        logic.start(home.path(), {"--language", "fr", "--state-file", state, "--slot-gesture", "empty-press=menu:100",
                                  "--reopen-browser", "--user-action", "insertion1:rename 1=Piano", "--quit-on",
                                  "insertion:2", "--absent", "ChromaVerb"}));
    // The Browser must be closed at first, or finding it open later would not show that it was
    // reopened.
    EXPECT_FALSE(stateIn(state).value("browser").toBool());
    // Not in its category, nor in the legacy menu the slots now offer.
    const auto reverbs = submenuReached(logic.pid, 3, {"Réverbération"});
    ASSERT_TRUE(reverbs);
    // Waiting for an item that must be there shows that the menu has been filled; on a menu still
    // empty, the loop below would find ChromaVerb absent for nothing.
    const auto designer = itemOnceShown(*reverbs, "Space Designer");
    ASSERT_TRUE(designer);
    for (const AXNode& item : reverbs->children())
        EXPECT_NE(item.title(), "ChromaVerb");
    EXPECT_TRUE(inspectorStripOf(logic.pid)->children()[3].actionNames().join(' ').contains(
        "Afficher le menu des modules hérités"));
    ASSERT_EQ(designer->perform("AXPress"), Error::Success);
    // Checked before `first()`, which needs a list that is not empty.
    ASSERT_EQ(designer->children().size(), 1);
    const auto stereo = itemOnceShown(designer->children().first(), "Stéréo");
    ASSERT_TRUE(stereo);
    ASSERT_EQ(stereo->perform("AXPress"), Error::Success);
    // Once it shows, the Browser reopens and the user renames the track.
    EXPECT_TRUE(waitFor([&] {
        // One reading serves all three conditions, so they must hold together in the same written
        // state.
        const QJsonObject project = stateIn(state);
        const QJsonObject basse = project.value("tracks").toArray().at(0).toObject();
        return project.value("browser").toBool() && basse.value("name") == "Piano" &&
               basse.value("audioFx").toArray() == QJsonArray({"Compressor", "Space Designer"});
    }));
    // Logic quits at the second insertion, and the program ends in order.
    const auto again = submenuReached(logic.pid, 4, {"Réverbération", "Space Designer"});
    // The empty slot is now control 4, because the first insertion filled control 3.
    ASSERT_TRUE(again);
    const auto pressed = itemOnceShown(*again, "Stéréo");
    ASSERT_TRUE(pressed);
    // The answer to this press is not checked: what counts is that the process ends on it with
    // code 0.
    pressed->perform("AXPress");
    ASSERT_TRUE(logic.process.waitForFinished(testPatienceMs));
    EXPECT_EQ(logic.process.exitCode(), 0);
    // The file outlives the program and still shows one added plug-in, so the second choice left
    // no trace.
    EXPECT_EQ(stateIn(state).value("tracks").toArray().at(0).toObject().value("audioFx").toArray(),
              QJsonArray({"Compressor", "Space Designer"}));
}

// With the button stuck, the press is accepted and its command recorded while the Browser stays
// open. Asking for a new track then ends the program with code 0 and no track added.
TEST(LogicProgramTest, ABrowserOpenAtTheStartThatItsButtonCannotCloseAndAQuitWhenAskedForANewTrack) {
    sim::RuntimeFolder runtime;
    QTemporaryDir home;
    const QString state = home.filePath("state.json");
    LogicProgram logic;
    ASSERT_TRUE(logic.start(home.path(), {"--language", "fr", "--state-file", state, "--browser", "open",
                                          "--library-button", "stuck", "--quit-on", "new-track"}));
    EXPECT_TRUE(stateIn(state).value("browser").toBool());
    const auto library = findBelow(mainWindowOf(logic.pid), [](const AXNode& node) {
        return node.stringAttribute("AXIdentifier") == "controlBar/libraryButton";
    });
    ASSERT_TRUE(library);
    ASSERT_EQ(library->perform("AXPress"), Error::Success);
    // Counted before the new track is asked for, to compare with the state left after the exit.
    const qsizetype tracks = stateIn(state).value("tracks").toArray().size();
    // Waiting for the recorded command shows that the press has been handled; only then does a
    // Browser still open mean that the button failed to close it.
    EXPECT_TRUE(waitFor([&] { return stateIn(state).value("commands").toArray().contains("view/showLibrary"); }));
    EXPECT_TRUE(stateIn(state).value("browser").toBool());

    const AXNode bar(*AXNode::application(logic.pid).attribute("AXMenuBar")->asElement());
    // Reached by position as the quit item is, and likewise checked by its title before it is
    // pressed.
    const AXNode newTrack = bar.children()[4].children()[0].children()[0];
    ASSERT_EQ(newTrack.title(), "Nouvelle piste d’instrument logiciel");
    newTrack.perform("AXPress");
    ASSERT_TRUE(logic.process.waitForFinished(testPatienceMs));
    EXPECT_EQ(logic.process.exitCode(), 0);
    EXPECT_EQ(stateIn(state).value("tracks").toArray().size(), tracks);
}

// An X server of the test's own at the demo's screen size, without a window manager; the test's
// own X connections reach it through DISPLAY while it runs.
class XvfbLogicTest : public ::testing::Test {
protected:
    // An empty display means there is no server to use, and the test is skipped or failed.
    // GoogleTest calls `TearDown` even then, which is why it checks what was set up.
    void SetUp() override {
        display = server.display();
        if (display.isEmpty())
            return platform::XvfbServer::skipOrFail();
        // The old value is saved for `TearDown`. DISPLAY must be changed before `xcb_connect`,
        // which reads it when given no name.
        previousDisplay = qgetenv("DISPLAY");
        qputenv("DISPLAY", display.toLocal8Bit());
        connection = xcb_connect(nullptr, nullptr);
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    }
    // Runs before the members are destroyed, so the connection is closed while the server object
    // still exists.
    void TearDown() override {
        if (connection)
            xcb_disconnect(connection);
        if (!display.isEmpty())
            qputenv("DISPLAY", previousDisplay);
    }

    // A window-valued property of a window; 0 when it has none.
    quint32 property(xcb_window_t window, const char* name, xcb_atom_t type) {
        // The 1 asks for the atom only if it already exists. An unknown name gives no atom, the
        // property request then fails, and the result is 0. With the type CARDINAL it also reads a
        // pid.
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t named = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(atom);
        // Asks for one unit of 32 bits, so a value found has exactly 4 bytes; a missing property
        // or one of another type has a length of 0 and leaves `value` at 0.
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, named, type, 0, 1), nullptr);
        quint32 value = 0;
        if (reply && xcb_get_property_value_length(reply) == 4)
            value = *static_cast<const quint32*>(xcb_get_property_value(reply));
        // xcb replies belong to the caller and are freed with `free`, which accepts null.
        std::free(reply);
        return value;
    }

    // What the root holds, for a failure's message: its window-manager check and its top windows
    // with their pids, frames and map states.
    std::string describeRoot() {
        std::string text = "_NET_SUPPORTING_WM_CHECK " +
                           std::to_string(property(root, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW)) +
                           (xcb_connection_has_error(connection) ? ", connection broken" : "") + "; windows:";
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
        const xcb_window_t* children = tree ? xcb_query_tree_children(tree) : nullptr;
        // `tree` is tested first in the condition, so a failed query gives no windows instead of
        // reading a null reply.
        for (int index = 0; tree && index < xcb_query_tree_children_length(tree); ++index) {
            xcb_get_geometry_reply_t* geometry =
                xcb_get_geometry_reply(connection, xcb_get_geometry(connection, children[index]), nullptr);
            xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
                connection, xcb_get_window_attributes(connection, children[index]), nullptr);
            text += " " + std::to_string(children[index]) + " pid " +
                    std::to_string(property(children[index], "_NET_WM_PID", XCB_ATOM_CARDINAL));
            // A window can vanish between the tree query and these requests, so either reply may
            // be null. The text gives width and height, not the position.
            if (geometry)
                text += " " + std::to_string(geometry->width) + "x" + std::to_string(geometry->height);
            if (attributes)
                text += attributes->map_state == XCB_MAP_STATE_VIEWABLE ? " mapped" : " unmapped";
            std::free(geometry);
            std::free(attributes);
        }
        std::free(tree);
        return text;
    }

    // The mapped window of `pid` at `frame`; 0 when there is none.
    quint32 windowAt(const QRectF& frame, qint32 pid) {
        // Only the root's direct children are looked at. With no window manager to wrap them, the
        // program's windows are among these, and their geometry relative to the root is their
        // place on the screen.
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
        quint32 found = 0;
        const xcb_window_t* children = tree ? xcb_query_tree_children(tree) : nullptr;
        for (int index = 0; tree && index < xcb_query_tree_children_length(tree) && !found; ++index) {
            const xcb_window_t child = children[index];
            xcb_get_geometry_reply_t* geometry =
                xcb_get_geometry_reply(connection, xcb_get_geometry(connection, child), nullptr);
            xcb_get_window_attributes_reply_t* attributes =
                xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, child), nullptr);
            // The window must be visible, match the frame in place and size, and carry the pid. A
            // menu that has been unmapped therefore counts as gone even if its window still
            // exists.
            if (geometry && attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                QRectF(geometry->x, geometry->y, geometry->width, geometry->height) == frame &&
                property(child, "_NET_WM_PID", XCB_ATOM_CARDINAL) == quint32(pid))
                found = child;
            std::free(geometry);
            std::free(attributes);
        }
        std::free(tree);
        return found;
    }

    platform::XvfbServer server{QSize(2560, 1440)};
    // Empty when there is no server, and then `TearDown` leaves DISPLAY alone.
    QString display;
    QByteArray previousDisplay;
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
};

// Checks that the tree's frames and the real windows agree, through clicks, keys, photographs and
// menus. The window is moved last, because the steps before it use frames and an offset that hold
// only for its first place at 1060, 0.
TEST_F(XvfbLogicTest, ItsWindowsStandWhereItsTreeSaysForTheUsersInputAMoveAndAPhotograph) {
    sim::RuntimeFolder runtime;
    QTemporaryDir home;
    const QString state = home.filePath("state.json");
    LogicProgram logic;
    ASSERT_TRUE(logic.start(home.path(), {"--language", "fr", "--state-file", state}, display));

    // Without a window manager, Logic in front names its main window on the root.
    quint32 window = 0;
    // The message is built only on failure, from what the root holds and what the program wrote to
    // its error output.
    ASSERT_TRUE(waitFor([&] { return (window = property(root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW)) != 0; }))
        << describeRoot() << "; Logic's pid " << logic.pid
        << ", its errors: " << logic.process.readAllStandardError().toStdString();
    EXPECT_EQ(property(window, "_NET_WM_PID", XCB_ATOM_CARDINAL), quint32(logic.pid));

    const QList<Header> headers = headersOf(mainWindowOf(logic.pid));
    ASSERT_GE(headers.size(), 3);
    x11test::OtherClient user;
    // The second header, so the click must give 2 in the state, and the Down key after it 3.
    const QPointF voice = headers[1].frame.center();
    user.movePointer(int(voice.x()), int(voice.y()));
    user.button(1, true);
    user.button(1, false);
    EXPECT_TRUE(waitFor([&] { return selectedIn(state) == 2; }));
    // The user's keys take the posted keys' path too: the pointer is over the window.
    user.tap(0xff54); // Down
    EXPECT_TRUE(waitFor([&] { return selectedIn(state) == 3; }));

    LinuxScreenCapture capture(display);
    const auto pixelOf = [&](const Header& header) {
        const auto grabbed = capture.grab(window);
        // Turns a screen point into an image point by taking off the window's origin: a header
        // ending at x = 1400 would be sampled at 1390 - 1060 = 330. Ten pixels from the right edge
        // at mid-height. A failed photograph gives an invalid colour.
        const QPointF at = QPointF(header.frame.right() - 10, header.frame.center().y()) - QPointF(1060, 0);
        return grabbed ? grabbed->image.pixelColor(at.toPoint()) : QColor();
    };
    const auto grabbed = capture.grab(window);
    ASSERT_TRUE(grabbed);
    EXPECT_EQ(grabbed->image.size(), QSize(1500, 1000));
    // The selected header is drawn apart from the others, where the tree puts it.
    EXPECT_TRUE(waitFor([&] { return pixelOf(headers[2]) != pixelOf(headers[0]); }));
    EXPECT_EQ(pixelOf(headers[0]), pixelOf(headers[1]));

    // A posted click on the Edit menu opens it as a window of its own at the menu's frame; the
    // user's Escape closes it.
    const AXNode edit = AXNode(*AXNode::application(logic.pid).attribute("AXMenuBar")->asElement()).children()[3];
    // The click is posted to a screen point and names no process, so it reaches the menu only if
    // the title is drawn where the tree says.
    const QPointF title = edit.frame()->center();
    InputSynth synth;
    EXPECT_TRUE(synth.postMouse(InputReceiver::Mouse::LeftDown, title));
    EXPECT_TRUE(synth.postMouse(InputReceiver::Mouse::LeftUp, title));
    ASSERT_TRUE(waitFor([&] { return edit.attribute("AXSelected") == Value::boolean(true); }));
    // Read once the menu is selected. Its window may be mapped a little later, hence the second
    // wait, which looks for it at this very frame.
    const QRectF menuFrame = *edit.children()[0].frame();
    quint32 menu = 0;
    ASSERT_TRUE(waitFor([&] { return (menu = windowAt(menuFrame, logic.pid)) != 0; }));
    const auto shown = capture.grab(menu);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->image.size(), menuFrame.size().toSize());
    user.tap(0xff1b); // Escape
    EXPECT_TRUE(waitFor([&] { return windowAt(menuFrame, logic.pid) == 0; }));
    EXPECT_EQ(edit.attribute("AXSelected"), Value::boolean(false));

    // Moved as a window manager moves it, the window takes its elements along.
    const uint32_t position[] = {900, 200};
    // The values are taken in the order of the mask's bits, x then y.
    xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, position);
    // xcb keeps requests in a buffer; without the flush the move might never leave, and the wait
    // below would time out.
    xcb_flush(connection);
    const AXNode main = mainWindowOf(logic.pid);
    EXPECT_TRUE(waitFor([&] { return main.frame() == QRectF(900, 200, 1500, 1000); }));
    // The expected shift is the window's own: 900 - 1060 = -160 across and 200 - 0 = 200 down.
    EXPECT_EQ(headersOf(main)[1].frame, headers[1].frame.translated(-160, 200));
    EXPECT_TRUE(logic.terminate());
}

// Runs the window finder on real windows: one plug-in window to keep, a palette that is too small
// and a transparent window that must not be listed. The plug-in is photographed while open, then
// closed to check the picture the program leaves.
TEST_F(XvfbLogicTest, APluginWindowItOpensIsFoundUnderItsPidPhotographedWithoutLogicsControlsAndLeavesItsPicture) {
    sim::RuntimeFolder runtime;
    QTemporaryDir home;
    const QString shots = home.filePath("shots");
    // Set before `start`, which copies the test's environment for the child.
    qputenv("ORVANE_SHOTS_DIR", shots.toUtf8());
    LogicProgram logic;
    const bool started = logic.start(home.path(),
                                     {"--language", "fr", "--plugin-look", "Compressor=size:600x400,footer", "--window",
                                      "palette", "--window", "transparent"},
                                     display);
    // Removed before the result is asserted, so that even a failed start does not leave it to the
    // programs of later tests.
    qunsetenv("ORVANE_SHOTS_DIR");
    ASSERT_TRUE(started);
    AppPaths paths;
    paths.systemRoot = home.filePath("root");
    paths.home = home.path();
    LinuxWorkspace workspace(paths);
    // Only the copy this test started: other tests may run theirs at the same time.
    const auto logicProcess = [&]() -> std::optional<qint64> {
        for (const auto& application : workspace.runningApplications("com.apple.logic10"))
            if (!application->isTerminated() && application->processIdentifier() == logic.pid)
                return application->processIdentifier();
        return std::nullopt;
    };
    X11WindowList list(display);
    LinuxScreenCapture screen(display);
    orvane::ScreenCapture capture(screen);
    orvane::ScreenCapturePermission permission(screen, workspace);
    SystemClock clock;
    QtMainQueue queue;
    logic::LogicWindowFinder finder(list, logicProcess, Accessibility::shared(), capture, permission, clock, queue);
    // The finder reaches the program through `logicProcess`, so the workspace must list it first.
    ASSERT_TRUE(waitFor([&] { return logicProcess() == logic.pid; }));

    // The loaded slot's « open » button, pressed as the driver presses it.
    std::optional<AXNode> open;
    QList<AXNode> pending{mainWindowOf(logic.pid)};
    while (!pending.isEmpty() && !open) {
        const AXNode node = pending.takeFirst();
        if (node.role() == "AXButton" && node.title() == "Compressor")
            open = node;
        pending.append(node.children());
    }
    ASSERT_TRUE(open);
    ASSERT_EQ(open->perform("AXPress"), Error::Success);

    const auto window = finder.waitForLogicPluginWindow(testPatience, {});
    ASSERT_TRUE(window);
    EXPECT_EQ(window->title, "Compressor");
    // The palette stands at this level too, so the level alone does not tell them apart; its size
    // does.
    EXPECT_EQ(window->layer, 3);
    EXPECT_EQ(window->frame.size(), QSizeF(600, 400));

    const QStringList report = finder.logicWindowReport();
    EXPECT_TRUE(report.contains(window->summary() + " — RETENUE")) << report.join('\n').toStdString();
    // 140×90 is below the minimum of 150×100 in both directions. Exactly one line of the report
    // may say so.
    EXPECT_EQ(report.filter("140×90, niveau 3, « Palette » — ignorée : trop petite (minimum 150×100)").size(), 1);
    EXPECT_TRUE(report.filter("Transparente").isEmpty()) << "the window at opacity 0 is not listed";

    const QImage image = finder.captureLogicPluginWindow();
    const QRgb view = sim::logic::LogicPainter::viewColour("Compressor").rgb();
    // The header of 44 and the footer of 24 are cut off: 400 - 44 - 24 = 332 rows. The view's
    // colour on both the first and the last row shows that the cuts fall exactly at its edges.
    EXPECT_EQ(image.size(), QSize(600, 400 - 44 - 24));
    EXPECT_EQ(image.pixelColor(2, 0).rgb(), view);
    EXPECT_EQ(image.pixelColor(2, image.height() - 1).rgb(), view);

    // Closed as the capture closes it: its picture as it showed, Logic's header and footer included.
    std::optional<AXNode> closeButton;
    // The close button is an attribute of the window's element, so the window is first found by
    // its title among the application's windows.
    for (const AXNode& each : AXNode::elements(AXNode::application(logic.pid).attribute("AXWindows")))
        if (each.title() == "Compressor")
            if (const auto button = each.attribute("AXCloseButton"); button && button->asElement())
                closeButton = AXNode(*button->asElement());
    ASSERT_TRUE(closeButton);
    ASSERT_EQ(closeButton->perform("AXPress"), Error::Success);
    const QString picture = shots + "/logic-Compressor.png";
    // The program writes the picture around the closing, so the test waits for the file before
    // loading it.
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(picture); }));
    const QImage left(picture);
    EXPECT_EQ(left.size(), QSize(600, 400));
    // This picture keeps the header, so the view starts at row 44; row 46 lies two pixels inside
    // it.
    EXPECT_EQ(left.pixelColor(2, 44 + 2).rgb(), view);
    EXPECT_TRUE(logic.terminate());
}

} // namespace
