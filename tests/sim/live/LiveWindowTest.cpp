// The simulated Live's bundle as the editions meet it: its windows in the window list, their
// pictures, its accessibility tree through the remote backend, the plug-in windows the bridge's
// loads open, activation without a window manager and its end.

#include "AbletonOrvane/bridge/BridgeReply.h"
#include "AbletonOrvane/bridge/BridgeRequest.h"
#include "OrvaneCore/insertion/AXNode.h"
#include "platform/LinuxScreenCapture.h"
#include "platform/LinuxWorkspace.h"
#include "platform/SharedInstance.h"
#include "platform/X11WindowList.h"
#include "platform/ax/Accessibility.h"
#include "platform/fakes/ManualMainQueue.h"
#include "platform/fakes/VirtualClock.h"
#include "sim/app/ScreenLayout.h"
#include "sim/live/launcher/NameColour.h"
#include "tests/platform/ForeignWindow.h"
#include "tests/platform/WaitFor.h"
#include "tests/platform/XvfbServer.h"
#include "tests/sim/RuntimeFolder.h"
#include "tests/support/live/PluginFolderTree.h"
#include "tests/support/live/SimulatedLive.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <xcb/xcb.h>

namespace orvane::sim::live {
namespace {

using orvane::live::BridgeReply;
using orvane::live::BridgeRequest;
using orvane::live::testing::PluginFolderTree;
using orvane::live::testing::SimulatedLive;
using platform::waitFor;
using platform::WindowList;

// What a Set without a name is called; the first test's description gives no "set".
const QString mainTitle = QStringLiteral("Sans titre - Ableton Live 12 Suite");

QRectF boundsOf(const QVariantMap& entry) {
    const QVariantMap bounds = entry.value(WindowList::boundsKey).toMap();
    return {bounds.value("X").toDouble(), bounds.value("Y").toDouble(), bounds.value("Width").toDouble(),
            bounds.value("Height").toDouble()};
}

// The window of `pid` titled `title`, front first; none when it is not on screen.
std::optional<QVariantMap> windowOf(const WindowList& list, qint64 pid, const QString& title) {
    for (const QVariantMap& entry : list.onScreenWindows())
        if (entry.value(WindowList::ownerPidKey).toLongLong() == pid &&
            entry.value(WindowList::nameKey).toString() == title)
            return entry;
    return std::nullopt;
}

// The request LinuxRunningApplication::activate sends when no window manager answers for one.
void requestActivation(const QString& display, quint32 window) {
    xcb_connection_t* c = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    const char name[] = "_NET_ACTIVE_WINDOW";
    // With only_if_exists at 0 the server creates the atom if nothing on the display has named it
    // yet.
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom->atom;
    // The source of the request: 2 is a direct user action, in the terms of _NET_ACTIVE_WINDOW.
    event.data.data32[0] = 2;
    std::free(atom);
    // Sent to the root window with the substructure masks, as for a window manager; `event.window`
    // names the window to raise. It reaches the clients that selected those events on the root, so
    // Live has to listen there.
    xcb_send_event(c, 0, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    // The event is only queued until the flush, which has to come before the connection is closed.
    xcb_flush(c);
    xcb_disconnect(c);
}

// The runner, the launcher's one child.
qint64 childOf(qint64 pid) {
    // Linux lists children by the thread that started them; the main thread's id is the pid, hence
    // %1 twice.
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    if (!children.open(QIODevice::ReadOnly))
        return 0;
    // An empty list ends as 0, like a file that cannot be opened. Callers must check for it before
    // they pass the result to kill, where 0 means the caller's whole process group.
    return children.readAll().trimmed().split(' ').value(0).toLongLong();
}

// Holds the surroundings both tests run Live in. The order of the members matters: XDG_RUNTIME_DIR
// is changed before the others are built and restored after they are gone, `scope` is built from
// `accessibility`, and `queue` from `clock`.
class LiveWindowTest : public ::testing::Test {
protected:
    // The plug-in files are in place before a test starts Live on the tree; the loads below name
    // Acme's Verb.
    void SetUp() override { SimulatedLive::writeAcmePlugins(tree); }

    RuntimeFolder runtime;
    PluginFolderTree tree;
    platform::ax::Accessibility accessibility;
    platform::SharedInstance<platform::ax::Accessibility>::Scope scope{accessibility};
    platform::VirtualClock clock;
    platform::ManualMainQueue queue{clock};
};

TEST_F(LiveWindowTest, LivesWindowsAreListedPhotographedAndReadAsTheSetChanges) {
    platform::XvfbServer server(ScreenLayout::screen);
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb is missing (scripts/setup.sh installs it)";
    SimulatedLive live(tree);
    QProcessEnvironment display;
    // Given to Live alone: the test reaches the same server by passing its name to each object
    // that connects.
    display.insert("DISPLAY", server.display());
    display.insert("QT_QPA_PLATFORM", "xcb");
    // Track 1 is selected, so the devices loaded later go to "2-Audio" and their windows carry its
    // name.
    const QJsonObject description{{"tracks", QJsonArray{QJsonObject{{"name", "1-MIDI"}, {"midi", true}},
                                                        QJsonObject{{"name", "2-Audio"}, {"midi", false}}}},
                                  {"selected", 1}};
    ASSERT_EQ(live.start(description, ORVANE_SIM_LIVE_BUNDLE "/Contents/MacOS/Live", display), "");
    const qint64 pid = live.process().processId();

    // Under the pid the workspace reports for Live.
    platform::LinuxWorkspace workspace(tree.paths());
    bool seen = false;
    for (const auto& application : workspace.runningApplications("com.ableton.live"))
        seen = seen || application->processIdentifier() == pid;
    EXPECT_TRUE(seen);

    const platform::X11WindowList list(server.display());
    std::optional<QVariantMap> main;
    // The lambda stores what it finds, so `main` holds the entry once the wait succeeds.
    ASSERT_TRUE(waitFor([&] { return (main = windowOf(list, pid, mainTitle)).has_value(); }));
    EXPECT_EQ(boundsOf(*main), QRectF(ScreenLayout::dawMainWindow));
    EXPECT_EQ(main->value(WindowList::ownerNameKey).toString(), "Live");
    EXPECT_EQ(main->value(WindowList::layerKey).toInt(), 0);

    // The picture: the selected track's header in the selection's colour, the empty chain.
    platform::LinuxScreenCapture capture(server.display());
    const quint32 mainNumber = main->value(WindowList::numberKey).toUInt();
    // Without a picture the colour is 0, fully transparent, which no qRgb value equals, so a wait
    // on such a colour goes on instead of failing.
    const auto colourAt = [&](quint32 number, QPoint point) -> QRgb {
        const auto picture = capture.grab(number);
        return picture ? picture->image.pixel(point) : 0;
    };
    const QPoint origin = ScreenLayout::dawMainWindow.topLeft();
    // Window coordinates: the browser takes 220, the first track 124, and the point lies 60 into
    // the second track's column and 12 below its top at 32.
    ASSERT_TRUE(waitFor([&] { return colourAt(mainNumber, {220 + 124 + 60, 32 + 12}) == qRgb(0xff, 0xa5, 0x3c); }));
    const auto first = capture.grab(mainNumber);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->image.size(), ScreenLayout::dawMainWindow.size());
    // Nothing moves: an unchanged Set photographs the same.
    EXPECT_EQ(capture.grab(mainNumber)->image, first->image);

    // The tree reads the window list's frame; the empty chain has its zone and no device.
    QList<AXNode> windows = SimulatedLive::windowsInTree(pid);
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0].title(), mainTitle);
    EXPECT_EQ(windows[0].frame(), boundsOf(*main));
    ASSERT_TRUE(SimulatedLive::identified(windows[0], "SessionView"));
    ASSERT_TRUE(SimulatedLive::identified(windows[0], "TrackView"));
    EXPECT_FALSE(SimulatedLive::identified(windows[0], "TrackView.Device[0]"));

    // A plug-in loaded opens its window, in the list, the picture and the tree alike.
    const auto client = live.client(clock, queue);
    ASSERT_TRUE(BridgeReply(client.send(BridgeRequest::loadAU("Acme", "Verb"), 10)).isSuccess());
    std::optional<QVariantMap> plugin;
    ASSERT_TRUE(waitFor([&] { return (plugin = windowOf(list, pid, "Verb/2-Audio")).has_value(); }));
    const QRectF pluginFrame = boundsOf(*plugin);
    EXPECT_GE(pluginFrame.width(), 400);
    EXPECT_LE(pluginFrame.width(), 800);
    EXPECT_GE(pluginFrame.height(), 300);
    EXPECT_LE(pluginFrame.height(), 560);
    const quint32 pluginNumber = plugin->value(WindowList::numberKey).toUInt();
    // The window can be listed before it is painted, so the first colour is awaited. The second
    // point belongs to the same painted window and needs no wait.
    ASSERT_TRUE(waitFor([&] { return colourAt(pluginNumber, {30, 30}) == NameColour::of("Verb", 1).rgb(); }));
    EXPECT_EQ(colourAt(pluginNumber, {5, 5}), NameColour::of("Verb").rgb());
    ASSERT_TRUE(waitFor([&] { return SimulatedLive::windowsInTree(pid).size() == 2; }));
    EXPECT_EQ(SimulatedLive::windowsInTree(pid)[1].frame(), pluginFrame);

    // A Live device after it: both in the tree, each where the picture draws it.
    ASSERT_TRUE(BridgeReply(client.send(BridgeRequest::loadURI("Reverb", "audio_effects", "query:AudioFx#Reverb"), 10))
                    .isSuccess());
    std::optional<AXNode> reverb;
    ASSERT_TRUE(waitFor([&] {
        // The fallback node covers a read that finds no window: nothing is identified in it and
        // the wait goes on, where a plain index would go past the end.
        const auto found = SimulatedLive::identified(
            SimulatedLive::windowsInTree(pid).value(0, AXNode(platform::ax::Element())), "TrackView.Device[1]");
        // Identifiers go by position in the chain, so the title tells that it is Reverb that
        // stands there.
        if (found && found->title() == "Reverb")
            reverb = found;
        return reverb.has_value();
    }));
    const auto verb = SimulatedLive::identified(SimulatedLive::windowsInTree(pid)[0], "TrackView.Device[0]");
    ASSERT_TRUE(verb);
    EXPECT_EQ(verb->title(), "Verb");
    ASSERT_TRUE(reverb->frame());
    EXPECT_EQ(reverb->frame()->width(), 290);
    // A QRectF's right is left plus width, so this is the layout's gap of 4 between neighbours.
    EXPECT_EQ(verb->frame()->right(), reverb->frame()->left() - 4);
    // From global to window coordinates, then 3 right and 4 up from the lower left corner, to land
    // inside the device's frame.
    const QPoint inReverb = reverb->frame()->bottomLeft().toPoint() - origin + QPoint(3, -4);
    const QPoint inVerb = verb->frame()->bottomLeft().toPoint() - origin + QPoint(3, -4);
    ASSERT_TRUE(waitFor([&] { return colourAt(mainNumber, inReverb) == NameColour::of("Reverb").rgb(); }));
    EXPECT_EQ(colourAt(mainNumber, inVerb), NameColour::of("Verb").rgb());
    // Its slider titled like it, and one per control.
    const QList<AXNode> sliders = reverb->children();
    ASSERT_GE(sliders.size(), 3);
    EXPECT_EQ(sliders[0].role(), "AXSlider");
    EXPECT_EQ(sliders[0].title(), "Reverb");

    // The capture's track: its plug-in window goes with it.
    const BridgeReply prepared = client.send(BridgeRequest::capturePrepare("Acme", "Verb", std::nullopt), 20);
    ASSERT_TRUE(prepared.isSuccess());
    // The reply names the track made for the capture, which is the second half of the window's
    // title.
    const QString captureTitle = "Verb/" + prepared.string("capture_track", "");
    ASSERT_TRUE(waitFor([&] { return windowOf(list, pid, captureTitle).has_value(); }));
    ASSERT_TRUE(BridgeReply(client.send(BridgeRequest::captureCleanup(), 10)).isSuccess());
    ASSERT_TRUE(waitFor([&] { return !windowOf(list, pid, captureTitle); }));
    // The other Verb stays: what closes is tied to the track, not to the device's name.
    EXPECT_TRUE(windowOf(list, pid, "Verb/2-Audio"));

    // Activation raises Live above a window of another program.
    platform::ForeignWindow helper;
    const quint32 helperNumber =
        helper.start(server.display(), 600, 400, "ff0000", {"--at", "1200", "100", "--title", "Autre"});
    ASSERT_NE(helperNumber, 0u);
    // The helper has to be in front first, or the raise below would prove nothing.
    ASSERT_EQ(list.onScreenWindows().value(0).value(WindowList::numberKey).toUInt(), helperNumber);
    // Asked again each second, as a user would click again: on a loaded machine the launcher may
    // be slow to take the first request.
    QElapsedTimer sinceRequest;
    requestActivation(server.display(), mainNumber);
    sinceRequest.start();
    ASSERT_TRUE(waitFor(
        [&] {
            if (list.onScreenWindows().value(0).value(WindowList::numberKey).toUInt() == mainNumber)
                return true;
            if (sinceRequest.elapsed() > 1000) {
                requestActivation(server.display(), mainNumber);
                sinceRequest.restart();
            }
            return false;
        },
        std::chrono::seconds(20)));
    // The plug-in window came up as well: both of Live's windows now lie above the helper, the
    // main one first.
    const QList<QVariantMap> order = list.onScreenWindows();
    EXPECT_EQ(order.value(1).value(WindowList::nameKey).toString(), "Verb/2-Audio");
    EXPECT_EQ(order.value(2).value(WindowList::numberKey).toUInt(), helperNumber);

    // SIGTERM ends the launcher, its runner, and the socket of its tree.
    const qint64 runner = childOf(pid);
    ASSERT_GT(runner, 0);
    ASSERT_TRUE(QFile::exists(runtime.sockets() + '/' + QString::number(pid)));
    live.process().terminate();
    ASSERT_TRUE(live.process().waitForFinished(20000));
    // A process killed by the signal would report CrashExit, so Live has to catch SIGTERM and
    // leave by itself.
    EXPECT_EQ(live.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(live.process().exitCode(), 0);
    // Signal 0 sends nothing and only asks whether the process exists; one that is dead but not
    // reaped would still count as existing.
    EXPECT_NE(::kill(pid_t(runner), 0), 0);
    EXPECT_FALSE(QFile::exists(runtime.sockets() + '/' + QString::number(pid)));
}

TEST_F(LiveWindowTest, OffscreenLiveServesItsTreeAndExitsWithItsRunnersStatus) {
    SimulatedLive live(tree);
    QProcessEnvironment offscreen;
    offscreen.insert("QT_QPA_PLATFORM", "offscreen");
    const QJsonObject description{{"set", "Démo"},
                                  {"window", QJsonObject{{"x", 0}, {"y", 0}, {"width", 1000}, {"height", 700}}}};
    ASSERT_EQ(live.start(description, ORVANE_SIM_LIVE_BUNDLE "/Contents/MacOS/Live", offscreen), "");
    const qint64 pid = live.process().processId();
    ASSERT_TRUE(waitFor([&] { return SimulatedLive::windowsInTree(pid).size() == 1; }));
    // At the description's size (the offscreen platform places it itself).
    EXPECT_EQ(SimulatedLive::windowsInTree(pid)[0].title(), "Démo - Ableton Live 12 Suite");
    EXPECT_EQ(SimulatedLive::windowsInTree(pid)[0].frame()->size(), QSizeF(1000, 700));

    const qint64 runner = childOf(pid);
    // kill with 0 would strike the test's own process group, so a runner must have been found.
    ASSERT_GT(runner, 0);
    ::kill(pid_t(runner), SIGKILL);
    ASSERT_TRUE(live.process().waitForFinished(20000));
    EXPECT_EQ(live.process().exitStatus(), QProcess::NormalExit);
    // The launcher is not killed itself: it turns its runner's death by signal into a code, 128 +
    // 9 = 137, as shells do.
    EXPECT_EQ(live.process().exitCode(), 128 + SIGKILL);
}

} // namespace
} // namespace orvane::sim::live
