// The Live capture against the simulated Live's bundle on an X server of the test's own, with the
// script the edition ships: the four capture commands through LiveCaptureBridge, the plug-in
// window the capture's track opens found and photographed by LiveWindows, and a Live device
// located in the photographs of Live's main window by both methods and the decision.

#include "AbletonOrvane/bridge/AbletonApp.h"
#include "AbletonOrvane/capture/LiveCaptureBridge.h"
#include "AbletonOrvane/capture/LiveCaptureError.h"
#include "AbletonOrvane/capture/LiveDeviceFrame.h"
#include "AbletonOrvane/capture/LiveVisualCapture.h"
#include "AbletonOrvane/capture/LiveWindows.h"
#include "OrvaneCore/capture/ScreenCapture.h"
#include "OrvaneCore/capture/ScreenCapturePermission.h"
#include "OrvaneCore/model/CaptureError.h"
#include "platform/LinuxScreenCapture.h"
#include "platform/LinuxWorkspace.h"
#include "platform/SharedInstance.h"
#include "platform/SystemClock.h"
#include "platform/X11WindowList.h"
#include "platform/ax/Accessibility.h"
#include "platform/fakes/OneProcessWorkspace.h"
#include "sim/app/ScreenLayout.h"
#include "sim/live/launcher/NameColour.h"
#include "tests/platform/WaitFor.h"
#include "tests/platform/XvfbServer.h"
#include "tests/sim/RuntimeFolder.h"
#include "tests/support/core/CaptureServiceWorld.h"
#include "tests/support/core/InsertionCenterHarness.h"
#include "tests/support/core/PluginFixture.h"
#include "tests/support/live/PluginFolderTree.h"
#include "tests/support/live/SimulatedLive.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <variant>

namespace orvane::live {
namespace {

using platform::waitFor;
using sim::live::NameColour;
using testing::PluginFolderTree;
using testing::SimulatedLive;

// The fill expected in a selected track's header. The comparison with QImage::pixel includes
// alpha, which qRgb sets to 255.
const QRgb selectionColour = qRgb(0xff, 0xa5, 0x3c);

// A catalog entry as the bridge takes it: `folders` go beneath "Audio Effects" in the browser
// path, and spaces in the name are escaped in the address. "EQ Eight" gives
// "query:AudioFx#EQ%20Eight", while the name itself keeps its space.
LiveNativeCatalog::Device audioEffect(const QString& name, const QStringList& folders = {}) {
    // The name is copied first because QString::replace changes the string it is called on.
    return {"audio_effects", QStringList{"Audio Effects"} + folders, name,
            "query:AudioFx#" + QString(name).replace(' ', "%20")};
}

// Every point of `rect` to whole pixels of the window's photograph.
QRectF inPixels(const QRectF& rect, const QRectF& window, double scale) {
    // Screen coordinates lose the window's origin, are scaled, then grow outward to whole pixels.
    // At scale 1 in a window at x = 100, a rect from x = 110.5 and 20 wide spans 10.5 to 30.5 and
    // becomes 10 to 31, 21 wide. The result is a QRectF again, so right() and bottom() are left +
    // width and top + height, without the minus one of QRect.
    return QRectF((rect.left() - window.left()) * scale, (rect.top() - window.top()) * scale, rect.width() * scale,
                  rect.height() * scale)
        .toAlignedRect();
}

// One simulated Live, the X server it draws on and the capture's parts that look at it. The test's
// own thread stands in for the main queue: what is posted to h.queue runs when a test or helper
// pumps it. A test calls start() before using `live`, `bridge` or `pid`, and may call it again for
// another Set.
class LiveCaptureEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test's body, so no test runs without
        // its server.
        ASSERT_FALSE(server.display().isEmpty()) << "Xvfb is missing (scripts/setup.sh installs it)";
        SimulatedLive::writeAcmePlugins(tree);
        // The VST3 that the plug-in window tests load, written here so that it is on disk before
        // start() launches Live.
        tree.writeVST3("Acme/Verb.vst3", PluginFolderTree::moduleInfo("Verb", "Acme", {"Fx"}));
    }

    // Live on this test's display with the Set of `description` (in place of the one started
    // before), and the capture's bridge to it.
    void start(const QJsonObject& description) {
        // Sends Live to this test's server and picks Qt's X11 backend, so that its windows are X
        // windows which X11WindowList can list and LinuxScreenCapture can photograph.
        QProcessEnvironment display;
        display.insert("DISPLAY", server.display());
        display.insert("QT_QPA_PLATFORM", "xcb");
        // The bridge holds a client obtained from the old Live, so it goes before that Live does.
        bridge.reset();
        live.reset();
        live.emplace(tree);
        // start() answers with an error text, empty on success; comparing with "" prints that text
        // when it fails.
        ASSERT_EQ(live->start(description, ORVANE_SIM_LIVE_BUNDLE "/Contents/MacOS/Live", display), "");
        pid = live->process().processId();
        // Narrows the workspace to this process before the wait below, whose window search goes
        // through it.
        workspace.setProcess(pid);
        // Live runs as long as its process does: a Live that quit is not waited for as a starting one.
        bridge.emplace(live->client(*bridgeClock, h.queue, SimulatedLive::Token::installed,
                                    [this] { return AbletonApp::runningApplication(workspace) != nullptr; }),
                       LivePluginSource(h.defaults, tree.paths()), h.center, h.queue, workspace);
        // Tests may look up the main window as soon as this returns. An ASSERT in a helper leaves
        // only the helper, which is why callers wrap start() in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(waitFor([&] { return LiveDeviceFrame::mainWindow(windows).has_value(); }));
    }

    QStringList journal() {
        // Tasks still queued may write lines of their own, so they run before the journal is read.
        h.queue.runPending();
        return h.journal();
    }

    // The window by its number, as the capture photographs it; none while it is not on screen.
    std::optional<QImage> photograph(quint32 window) {
        // A failed photograph becomes an empty optional, which lets the polling conditions simply
        // try again. Exceptions of other types pass through.
        try {
            return capture.capture(window);
        } catch (const CaptureError&) {
            return std::nullopt;
        }
    }

    // Live's main window photographed once `ready` holds and the picture no longer changes; a null
    // image when that does not come.
    QImage settledMainWindow(const std::function<bool(const QImage&)>& ready) {
        // The window is looked up once and photographed by that number through the whole wait.
        const auto main = LiveDeviceFrame::mainWindow(windows);
        if (!main)
            return {};
        // Holds the previous poll's photograph. It starts null, so the first poll cannot succeed,
        // and a failed photograph makes it null again, so two equal pictures in a row are needed
        // after it. With polls A, B, B and B ready, the third one settles.
        QImage last;
        const bool settled = waitFor([&] {
            const auto image = photograph(main->id);
            const bool same = image && ready(*image) && *image == last;
            // Updated even when `ready` says no, so that the next poll compares with the latest
            // picture and not with an older one.
            last = image.value_or(QImage());
            return same;
        });
        return settled ? last : QImage();
    }

    // The device chain's element identified `identifier` once titled `title`, in Live's main window.
    std::optional<AXNode> deviceInTree(const QString& identifier, const QString& title) {
        // Assigned inside the wait and read after it: it keeps the last poll's node. If another
        // device still sits at that identifier when time runs out, the title check below turns it
        // into an empty result.
        std::optional<AXNode> found;
        waitFor([&] {
            // The first window in the tree is taken as the main one. The identifier names a place
            // in the chain, not a device, hence the title as well; the frame is awaited because
            // the caller reads it.
            const QList<AXNode> tree = SimulatedLive::windowsInTree(pid);
            found = tree.isEmpty() ? std::nullopt : SimulatedLive::identified(tree.front(), identifier);
            return found && found->title() == title && found->frame();
        });
        return found && found->title() == title ? found : std::nullopt;
    }

    // The frame of the track titled `name` in the Session view.
    std::optional<QRectF> trackInTree(const QString& name) {
        // Looks once without waiting, so callers poll it. Only direct children of the Session view
        // are compared, and the first with that title wins; a missing window, view or track gives
        // an empty result.
        const QList<AXNode> tree = SimulatedLive::windowsInTree(pid);
        const auto session = tree.isEmpty() ? std::nullopt : SimulatedLive::identified(tree.front(), "SessionView");
        if (session)
            for (const AXNode& track : session->children())
                if (track.title() == name)
                    return track.frame();
        return std::nullopt;
    }

    // Members are built from here down and destroyed in reverse, and the order matters: the server
    // precedes whatever opens its display, the capture and permission precede the LiveWindows that
    // takes them, and the bridge follows `live` so that it is destroyed first.
    sim::RuntimeFolder runtime;
    PluginFolderTree tree;
    platform::ax::Accessibility accessibility;
    platform::SharedInstance<platform::ax::Accessibility>::Scope scope{accessibility};
    orvane::testing::InsertionCenterHarness h;
    platform::XvfbServer server{sim::ScreenLayout::screen};
    std::optional<SimulatedLive> live;
    qint64 pid = 0;
    platform::X11WindowList list{server.display()};
    platform::LinuxScreenCapture linuxCapture{server.display()};
    platform::LinuxWorkspace machine{tree.paths()};
    // Other tests' copies of Live run beside this one: the capture must see only its own.
    platform::OneProcessWorkspace workspace{machine};
    // Shared by photograph() and LiveWindows, so the tests' polling and the code under test
    // photograph through the same object.
    ScreenCapture capture{linuxCapture};
    ScreenCapturePermission permission{linuxCapture, workspace};
    // Its waits follow the harness's clock; the item tests build a second one on the system clock.
    LiveWindows windows{list, workspace, capture, permission, h.clock, h.queue};
    std::optional<LiveCaptureBridge> bridge;
    // The clock of the bridge's waits.
    platform::Clock* bridgeClock = &h.clock;
    // Passed where a call asks for a token; no test here cancels it.
    platform::CancellationToken cancel;
};

TEST_F(LiveCaptureEndToEndTest, TheFourCommandsAnswerAndTheCaptureTracksPluginWindowIsFoundPhotographedAndGone) {
    // The first deletion is refused, so that a capture track is left over.
    ASSERT_NO_FATAL_FAILURE(start({{"tracks", QJsonArray{QJsonObject{{"name", "1-MIDI"}, {"midi", true}},
                                                         QJsonObject{{"name", "2-Audio"}, {"midi", false}}}},
                                   {"selected", 1},
                                   {"refused_deletions", 1}}));
    // The name given to the temporary track; it also appears in window titles and in the clean-up
    // messages.
    const QString track = LiveCaptureBridge::captureTrackName();
    // The part of the summary both native preparations share. It records that the browser was
    // visible before, which is why the clean-up below reports showing it again.
    const QString view = "vue détaillée oui, chaîne d'appareils oui, navigateur masqué (visible avant)";

    // With false the track is made and selected but the device is not loaded, which gives the
    // picture without it. "2-Audio" is the track selected beforehand: `selected` counts from 0, so
    // 1 is the second track.
    const LiveCaptureBridge::NativePrepared empty = bridge->prepareNative(audioEffect("Reverb"), false);
    EXPECT_EQ(empty, (LiveCaptureBridge::NativePrepared{"Reverb", track, "2-Audio", view}));
    // The same device, this time loaded. The summary gains "déplié oui", which the empty track
    // could not report.
    const LiveCaptureBridge::NativePrepared loaded = bridge->prepareNative(audioEffect("Reverb"), true);
    EXPECT_EQ(loaded, (LiveCaptureBridge::NativePrepared{
                          "Reverb", track, "2-Audio",
                          "vue détaillée oui, chaîne d'appareils oui, déplié oui, navigateur masqué (visible avant)"}));
    // Uses up the single refusal. The browser and the selection are restored even though the track
    // stays, and the summary drops to a warning.
    EXPECT_EQ(bridge->cleanup(),
              (LiveCaptureBridge::CleanupSummary{
                  LogLevel::warning, "nettoyage — Live a refusé de supprimer la piste temporaire (Live a refusé de "
                                     "supprimer la piste), navigateur réaffiché, piste « 2-Audio » resélectionnée."}));

    // A VST3 through its browser path: Live opens its window, titled with the capture's track.
    const LiveCaptureBridge::Prepared prepared =
        bridge->prepare("Acme", "Verb", QStringList{"VST3", "Acme", "Verb"}, PluginFormat::vst3, "vst3-Acme-Verb");
    EXPECT_EQ(prepared, (LiveCaptureBridge::Prepared{"Verb", track, "2-Audio", "exacte",
                                                     "device_view : is_collapsed ; window : aucun", 1}));
    EXPECT_TRUE(journal().contains("Chemin utilisé dans Live : VST3 › Acme › Verb"))
        << journal().join('\n').toStdString();

    std::optional<LiveWindow> window;
    // The condition assigns `window`, so the one that ended the wait is the one examined below.
    ASSERT_TRUE(
        waitFor([&] { return (window = windows.livePluginWindow(prepared.device, prepared.track)).has_value(); }));
    // Device name, slash, track name: the track part tells the capture's window from one the user
    // opened on another track.
    EXPECT_EQ(window->title, "Verb/Orvane (capture)");
    EXPECT_EQ(window->ownerPID, pid);
    EXPECT_EQ(window->ownerName, "Live");
    // The report marks the retained window with "RETENUE"; exactly one line may carry it.
    EXPECT_EQ(windows.liveWindowReport(window->id, prepared.track).filter("RETENUE").size(), 1);
    // Once Live has drawn it, the photograph is the panel it drew.
    ASSERT_TRUE(waitFor([&] {
        const auto image = photograph(window->id);
        return image && image->pixel(30, 30) == NameColour::of("Verb", 1).rgb();
    }));
    // Goes through LiveWindows, as the capture does, where the wait above used the plain
    // photograph() helper.
    const QImage picture = windows.captureLiveWindow(*window, cancel);
    // Equal sizes mean one photograph pixel per point of the window, so the positions below need
    // no scaling.
    EXPECT_EQ(picture.size(), window->frame.size().toSize());
    // (5, 5) lies on the panel's border, in the plug-in's base colour; a quarter of the way across
    // at y = 30 lies on its face, in the next shade.
    EXPECT_EQ(picture.pixel(5, 5), NameColour::of("Verb").rgb());
    EXPECT_EQ(picture.pixel(picture.width() / 4, 30), NameColour::of("Verb", 1).rgb());

    // The refusal is spent, so this deletion goes through and the summary is back at info level.
    EXPECT_EQ(bridge->cleanup(), (LiveCaptureBridge::CleanupSummary{
                                     LogLevel::info, "nettoyage — piste temporaire « Orvane (capture) » supprimée, "
                                                     "navigateur réaffiché, piste « 2-Audio » resélectionnée."}));
    // The window closes with its track, though not necessarily by the time the clean-up returns,
    // hence the wait.
    EXPECT_TRUE(waitFor([&] { return !windows.livePluginWindow(prepared.device, prepared.track); }));
    EXPECT_TRUE(windows.livePluginWindows().isEmpty());

    // The track the refused deletion left, with its device; then nothing more to remove.
    const auto leftovers = bridge->removeLeftoverTracks();
    ASSERT_TRUE(leftovers);
    // Track positions count from 0: the leftover comes third, after "1-MIDI" and "2-Audio". It
    // holds one Reverb although prepareNative ran twice, since the first call loaded none.
    EXPECT_EQ(*leftovers, (LiveCaptureBridge::LeftoverSummary{{{2, {"Reverb"}}}, "2-Audio"}));
    EXPECT_EQ(bridge->removeLeftoverTracks(), (LiveCaptureBridge::LeftoverSummary{{}, "2-Audio"}));
    // Read from Live's own state, to confirm that the user's two tracks are what remains.
    QStringList tracks;
    for (const auto& entry : live->state().value("tracks").toArray())
        tracks << entry.toObject().value("name").toString();
    EXPECT_EQ(tracks, (QStringList{"1-MIDI", "2-Audio"}));
}

TEST_F(LiveCaptureEndToEndTest, ALoadedDeviceIsFoundByTheTreeAndTheDifferenceAndItsBoxKept) {
    ASSERT_NO_FATAL_FAILURE(start({{"tracks", QJsonArray{QJsonObject{{"name", "1-MIDI"}, {"midi", true}},
                                                         QJsonObject{{"name", "2-Audio"}, {"midi", false}}}},
                                   {"selected", 1}}));
    const LiveNativeCatalog::Device reverb = audioEffect("Reverb");

    // The reference: the capture's track empty and selected, drawn so.
    bridge->prepareNative(reverb, false);
    // Filled by the wait: the capture track's header in screen coordinates, needed to know where
    // its selection colour should show.
    std::optional<QRectF> header;
    ASSERT_TRUE(waitFor([&] { return (header = trackInTree(LiveCaptureBridge::captureTrackName())).has_value(); }));
    // Kept to check later that loading the device did not move or resize the window.
    const auto before = LiveDeviceFrame::mainWindow(windows);
    ASSERT_TRUE(before);
    // Subtracting the window's origin gives a position in the photograph, at one pixel per point.
    // The 3 pixels each way step off the header's edge.
    const QPoint inHeader = (header->topLeft() - before->frame.topLeft()).toPoint() + QPoint(3, 3);
    // Waiting for the selection colour keeps a picture drawn before the track was selected from
    // becoming the reference; that change would then show up in the difference as if the device
    // had caused it.
    const QImage reference =
        settledMainWindow([&](const QImage& image) { return image.pixel(inHeader) == selectionColour; });
    ASSERT_FALSE(reference.isNull());

    const LiveCaptureBridge::NativePrepared prepared = bridge->prepareNative(reverb, true);
    // The tree is asked first: it gives the box whose colour the next photograph has to show.
    const auto drawn = deviceInTree("TrackView.Device[0]", "Reverb");
    ASSERT_TRUE(drawn);
    const auto main = LiveDeviceFrame::mainWindow(windows);
    ASSERT_TRUE(main);
    // The reference and the new picture can be compared pixel by pixel only if the window kept its
    // frame.
    EXPECT_EQ(main->frame, before->frame);
    // The expected answer for both methods, in pixels of the photograph.
    const QRectF box = inPixels(*drawn->frame(), main->frame, 1);
    // Ready once Reverb's colour shows just inside the box's lower left corner: 3 pixels right of
    // the left edge and 4 above the bottom, since bottom() is the first row below the box.
    const QImage current = settledMainWindow([&](const QImage& image) {
        return image.pixel(box.bottomLeft().toPoint() + QPoint(3, -4)) == NameColour::of("Reverb").rgb();
    });
    ASSERT_EQ(current.size(), reference.size());
    // Photograph pixels per point of the window. The checks above assumed 1, which the next line
    // confirms.
    const double scale = current.width() / main->frame.width();
    EXPECT_EQ(scale, 1);
    // The box Live drew: Reverb's colour just inside its edges, another just outside them.
    const int low = int(box.bottom()) - 4;
    EXPECT_EQ(current.pixel(int(box.left()) + 3, low), NameColour::of("Reverb").rgb());
    EXPECT_EQ(current.pixel(int(box.right()) - 3, low), NameColour::of("Reverb").rgb());
    EXPECT_NE(current.pixel(int(box.left()) - 3, low), NameColour::of("Reverb").rgb());
    EXPECT_NE(current.pixel(int(box.right()) + 3, low), NameColour::of("Reverb").rgb());

    // Method a reads the accessibility tree and answers in screen coordinates, so its frames go
    // through inPixels before being compared with the photograph.
    const LiveDeviceFrame::AXResult a =
        LiveDeviceFrame::locateByAccessibility(qint32(pid), main->frame, prepared.device, cancel);
    ASSERT_TRUE(a.device) << a.detail.toStdString();
    ASSERT_TRUE(a.zone);
    EXPECT_EQ(inPixels(*a.device, main->frame, scale), box);
    // First in the chain, matching the 0 in "TrackView.Device[0]".
    EXPECT_EQ(a.position, 0);
    // Found by its title; the fallback on the chain's structure was not needed.
    EXPECT_FALSE(a.byStructure);
    EXPECT_TRUE(a.detail.startsWith("AXGroup « Reverb » (TrackView.Device[0]) ")) << a.detail.toStdString();

    // Method b compares the two photographs and knows nothing of the tree. An overlap is enough
    // here, because the difference shows what changed rather than the device's exact edges.
    const LiveDeviceFrame::ImageResult b = LiveDeviceFrame::locateByImage(reference, current, scale);
    ASSERT_TRUE(b.rect) << b.detail.toStdString();
    EXPECT_TRUE(b.rect->intersects(box)) << b.detail.toStdString();

    // `box` stands for method a's frame, shown equal above. Since b's rectangle lies within it,
    // the decision keeps a's whole frame rather than the smaller area that changed.
    const LiveDeviceFrame::Decision decision = LiveDeviceFrame::decide(
        box, b.rect, inPixels(*a.zone, main->frame, scale), current.width(), current.height(), scale);
    EXPECT_EQ(decision.rect, box) << decision.detail.toStdString();
    EXPECT_EQ(decision.method, "a");
    EXPECT_EQ(decision.detail, "b contenue dans a");
    EXPECT_FALSE(decision.tooNarrow);
}

TEST_F(LiveCaptureEndToEndTest, TheLastOfSixDevicesInANarrowWindowIsCutByItsEdge) {
    ASSERT_NO_FATAL_FAILURE(start({{"tracks", QJsonArray{QJsonObject{{"name", "1-MIDI"}, {"midi", true}}}},
                                   {"window", QJsonObject{{"x", 0}, {"y", 0}, {"width", 1650}, {"height", 900}}}}));
    // No clean-up comes between the loads, so the devices line up on one capture track and Reverb,
    // the sixth, ends at index 5.
    for (const LiveNativeCatalog::Device& device :
         {audioEffect("Delay"), audioEffect("EQ Eight"), audioEffect("Utility"),
          audioEffect("Compressor", {"Dynamics"}), audioEffect("Limiter", {"Dynamics"}), audioEffect("Reverb")})
        bridge->prepareNative(device, true);
    ASSERT_TRUE(deviceInTree("TrackView.Device[5]", "Reverb"));
    const auto main = LiveDeviceFrame::mainWindow(windows);
    ASSERT_TRUE(main);
    // The numbers below rest on this width, so a window of another size stops the test here.
    ASSERT_EQ(main->frame, QRectF(0, 0, 1650, 900));
    // No particular colour to wait for: a picture that has stopped changing is enough.
    const QImage current = settledMainWindow([](const QImage&) { return true; });
    ASSERT_EQ(current.width(), 1650);

    const LiveDeviceFrame::AXResult a =
        LiveDeviceFrame::locateByAccessibility(qint32(pid), main->frame, "Reverb", cancel);
    ASSERT_TRUE(a.device) << a.detail.toStdString();
    ASSERT_TRUE(a.zone);
    // The tree reports the device's full frame, even the part beyond the window's edge at 1650
    // that no photograph can show.
    EXPECT_GT(a.device->right(), 1650);
    // No reference picture was taken, so b is absent and the decision rests on a alone.
    const LiveDeviceFrame::Decision decision =
        LiveDeviceFrame::decide(inPixels(*a.device, main->frame, 1), std::nullopt, inPixels(*a.zone, main->frame, 1),
                                current.width(), current.height(), 1);
    // A cut device yields no rectangle at all, so a partial picture is not passed off as the whole
    // device. The method is still named, and the detail gives the edge: x = 1650, the window's
    // full width.
    EXPECT_TRUE(decision.tooNarrow);
    EXPECT_FALSE(decision.rect);
    EXPECT_EQ(decision.method, "a");
    EXPECT_TRUE(decision.detail.endsWith(" ; le cadre touche le bord droit de la zone des appareils (x = 1650 px)"))
        << decision.detail.toStdString();
}

TEST_F(LiveCaptureEndToEndTest, PluginWindowsOpenLateOrNeverAsLivesDescriptionSays) {
    const QJsonObject set{{"tracks", QJsonArray{QJsonObject{{"name", "1-MIDI"}, {"midi", true}}}}};
    const QStringList path{"VST3", "Acme", "Verb"};
    // Loads Verb and returns the time at which prepare() came back, together with what it
    // prepared.
    const auto load = [&] {
        const auto prepared = bridge->prepare("Acme", "Verb", path, PluginFormat::vst3, "vst3-Acme-Verb");
        return std::make_pair(std::chrono::steady_clock::now(), prepared);
    };

    QJsonObject late = set;
    late.insert("behaviour", QJsonObject{{"plugin_window_delay_ms", 1500}});
    ASSERT_NO_FATAL_FAILURE(start(late));
    const auto [loaded, prepared] = load();
    // One look without waiting: the load has answered but its window is not there yet.
    EXPECT_FALSE(windows.livePluginWindow(prepared.device, prepared.track));
    ASSERT_TRUE(waitFor([&] { return windows.livePluginWindow(prepared.device, prepared.track).has_value(); }));
    // Measured from the load's return to the sighting of the window, so polling can lengthen it
    // but not shorten it.
    EXPECT_GE(std::chrono::steady_clock::now() - loaded, std::chrono::milliseconds(1500));

    QJsonObject never = set;
    never.insert("behaviour", QJsonObject{{"auto_open_plugin_windows", false}});
    // A second start() replaces the Live of the first half, together with its bridge.
    ASSERT_NO_FATAL_FAILURE(start(never));
    const auto unopened = load().second;
    // Here the wait is meant to run out. Its length equals the delay of the first half, so a
    // window opening that late would still have time to show.
    EXPECT_FALSE(waitFor([&] { return windows.livePluginWindow(unopened.device, unopened.track).has_value(); },
                         std::chrono::milliseconds(1500)));
    // Live's main window alone, in the list and in the tree.
    EXPECT_EQ(windows.liveWindows().size(), 1);
    EXPECT_EQ(SimulatedLive::windowsInTree(pid).size(), 1);
}

TEST_F(LiveCaptureEndToEndTest, TheTreeMethodReadsWhatLivesDescriptionLeavesInItsTree) {
    // One way for the tree to be incomplete, and what method a must still make of it.
    struct Case {
        const char* label;
        QJsonObject behaviour;
        QJsonArray views;   // Live's own when empty
        const char* detail; // in method a's detail
        bool found;
        bool byStructure;
    };
    // The expected texts follow from the geometry. In the third row the window moves to (100, 40),
    // 1400×950, so it ends at y = 990; the zone starts at 720 and is 270 high, ending at 990 too,
    // with the window's x and width. In the fourth the zone has no identifier, and the device is
    // found at y = 736, under the limit of 730 given in the detail.
    const Case cases[] = {
        {"Live refused",
         {{"ax_windows", false}},
         {},
         "aucune fenêtre AX (autorisation Accessibilité refusée ?)",
         false,
         false},
        {"devices without titles",
         {{"ax_device_titles", false}},
         {},
         ", 1 AXSlider ignoré ; repli par la structure : élément « TrackView.Device[0] » (AXGroup) (",
         true,
         true},
        {"devices without identifiers, the window moved by the load",
         {{"ax_device_identifiers", false},
          {"window_on_load", QJsonObject{{"x", 100}, {"y", 40}, {"width", 1400}, {"height", 950}}}},
         {},
         ", zone des appareils « TrackView » (100, 720, 1400×270)",
         true,
         false},
        {"no zone identifier, the Arrangement",
         {{"ax_track_view_identifier", false}},
         {"Browser", "Arranger", "Detail", "Detail/DeviceChain"},
         "AXGroup « Reverb » (TrackView.Device[0]) (1066, 736, 290×258), zone des appareils introuvable (sous y = 730)",
         true,
         false},
    };
    // Every case gets a Live of its own, so no track or window position carries over from the one
    // before.
    for (const Case& c : cases) {
        QJsonObject description{{"tracks", QJsonArray{QJsonObject{{"name", "1-MIDI"}, {"midi", true}}}},
                                {"behaviour", c.behaviour}};
        if (!c.views.isEmpty())
            description.insert("views", c.views);
        ASSERT_NO_FATAL_FAILURE(start(description));
        bridge->prepareNative(audioEffect("Reverb"), true);
        std::optional<LiveWindow> main;
        // The load is drawn once the window shows the device (or has moved for it).
        ASSERT_TRUE(waitFor([&] {
            // Looked up again at each poll, because the load may move the window; the last value
            // is the frame the tree and method a are compared with.
            main = LiveDeviceFrame::mainWindow(windows);
            const auto moved = c.behaviour.value("window_on_load").toObject();
            // Without "window_on_load" any main window will do; with it, the frame must match the
            // four numbers exactly.
            return main && (moved.isEmpty() ||
                            main->frame == QRectF(moved.value("x").toInt(), moved.value("y").toInt(),
                                                  moved.value("width").toInt(), moved.value("height").toInt()));
        })) << c.label;
        // A Live that refuses shows no windows in the tree, and this wait would run out. A case
        // without the key passes: a missing JSON value is not equal to false.
        if (c.behaviour.value("ax_windows") != false) {
            ASSERT_TRUE(waitFor([&] {
                const QList<AXNode> tree = SimulatedLive::windowsInTree(pid);
                // The device chain, the last of the main window's groups, holds the device.
                return !tree.isEmpty() && tree.front().frame() == main->frame && !tree.front().children().isEmpty() &&
                       tree.front().children().back().children().size() == 1;
            })) << c.label;
        }

        const LiveDeviceFrame::AXResult a =
            LiveDeviceFrame::locateByAccessibility(qint32(pid), main->frame, "Reverb", cancel);
        // A fragment is compared rather than the whole detail, so a row states only what its own
        // behaviour changes.
        EXPECT_TRUE(a.detail.contains(c.detail)) << c.label << ": " << a.detail.toStdString();
        EXPECT_EQ(a.device.has_value(), c.found) << c.label;
        EXPECT_EQ(a.byStructure, c.byStructure) << c.label;
        if (a.device) {
            // Only the top left corner has to be inside: a device may run past the window's edge,
            // as the narrow window test shows.
            EXPECT_TRUE(main->frame.contains(a.device->topLeft())) << c.label;
        }
    }
}

// One item of a batch at a time, the capture's own code from the load to the clean-up, on the real
// clock: a loaded machine slows Live down, and the capture's waits must keep their length against it.
class LiveItemEndToEndTest : public LiveCaptureEndToEndTest, protected orvane::testing::CaptureServiceWorld {
protected:
    // The first base is complete by now, since bases are built in the order declared, so its
    // members can be handed to the second.
    LiveItemEndToEndTest() : CaptureServiceWorld(h, linuxCapture, workspace) {}

    void SetUp() override {
        LiveCaptureEndToEndTest::SetUp();
        // Must come before start(), which reads the pointer when it builds the bridge's client.
        bridgeClock = &realTime;
        thumbnails.start();
    }

    // Hides the fixture's start(). The item refers to the bridge that call destroys, so it is
    // dropped first and rebuilt on the new bridge.
    void start(const QJsonObject& description) {
        item.reset();
        LiveCaptureEndToEndTest::start(description);
        item.emplace(service, thumbnails, h.center, workspace, LiveVisualCapture::Runner{}, paths,
                     LiveVisualCapture::ItemCapture{
                         realTimeWindows,
                         *bridge,
                         [](const QString& key) -> std::optional<LiveNativeCatalog::Device> {
                             // Stands in for the scanned catalog: the two Live devices used here
                             // are known by their component key, and any other key finds nothing.
                             for (const AudioPlugin& device : {reverb, delay})
                                 if (key == device.componentKey())
                                     return audioEffect(device.name);
                             return std::nullopt;
                         },
                         [] { return QList<AudioPlugin>{}; },
                         {},
                         accessibility,
                         QStringLiteral("Accessibilité"),
                         realTime,
                         h.queue,
                         h.prompter,
                         h.system,
                         bundle,
                     });
    }

    // `call` on a run thread of its own, the main queue pumped meanwhile.
    void onRun(const std::function<void()>& call) {
        // Atomic because the run thread writes it while this one polls it.
        std::atomic<bool> done{false};
        std::thread thread([&] {
            call();
            done = true;
        });
        // EXPECT and not ASSERT: returning early would destroy a thread that was not joined, which
        // ends the process.
        EXPECT_TRUE(h.queue.runUntil([&] { return done.load(); }, std::chrono::seconds(60)));
        thread.join();
        // Runs what the call posted just before it ended, such as its last journal lines.
        h.queue.runPending();
    }

    // captureInLive's success line, or the LiveCaptureError it threw.
    std::variant<QString, LiveCaptureError> captured(const AudioPlugin& plugin) {
        // Written on the run thread and read once onRun has joined it, so it needs no lock.
        std::optional<std::variant<QString, LiveCaptureError>> outcome;
        onRun([&] {
            try {
                outcome.emplace(item->captureInLive(plugin, cancel));
            } catch (const LiveCaptureError& error) {
                outcome.emplace(error);
            }
        });
        return *outcome;
    }

    // A journal line that starts so.
    bool journalHas(const QString& start) {
        // Kept in a variable because journal() returns a new list at each call, and both iterators
        // must come from the same one.
        const QStringList lines = journal();
        return std::any_of(lines.begin(), lines.end(), [&](const QString& line) { return line.startsWith(start); });
    }

    std::optional<QImage> stored(const AudioPlugin& plugin) const {
        // Empty when the plug-in has no thumbnail file. A file that exists but cannot be decoded
        // gives a null image inside the optional.
        const auto file = thumbnails.fileURL(plugin.visualKey());
        if (!file || !QFileInfo::exists(*file))
            return std::nullopt;
        return QImage(*file);
    }

    static inline const AudioPlugin verb =
        orvane::testing::PluginFixture::vst3("Verb", "Acme").browserPath(QStringList{"VST3", "Acme", "Verb"});
    // A device of Live's own rather than a plug-in on disk. Its key is built from the name:
    // "Reverb" gives "live-reverb".
    static AudioPlugin liveDevice(const QString& name) {
        return AudioPlugin{.id = name,
                           .name = name,
                           .manufacturer = "Ableton",
                           .detectedType = PluginType::effect,
                           .isNativeDAWPlugin = true,
                           .keyOverride = "live-" + name.toLower()};
    }
    static inline const AudioPlugin reverb = liveDevice("Reverb");
    static inline const AudioPlugin delay = liveDevice("Delay");
    static inline const AudioPlugin pad =
        orvane::testing::PluginFixture::vst3("Pad", "Acme").browserPath(QStringList{"VST3", "Acme", "Pad"});
    static inline const QJsonArray oneTrack{QJsonObject{{"name", "1-MIDI"}, {"midi", true}}};

    platform::SystemClock realTime;
    // Same windows and same photographs as `windows`; only the clock differs, so its waits last
    // their real length.
    LiveWindows realTimeWindows{list, workspace, capture, permission, realTime, h.queue};
    // Declared last, so it is destroyed before the clock and the windows it refers to.
    std::optional<LiveVisualCapture> item;
};

// The window number a plug-in window's success line names.
int windowNumber(const QString& success) {
    // "fenêtre n°42" gives 42. The -1 for a line without a number fails the callers' checks for a
    // positive one.
    const auto match = QRegularExpression("fenêtre n°(\\d+)").match(success);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

TEST_F(LiveItemEndToEndTest, AVST3IsPhotographedInItsWindowAndALiveDeviceCutOutOfLivesWindow) {
    ASSERT_NO_FATAL_FAILURE(start({{"tracks", oneTrack}}));
    const auto plugin = captured(verb);
    // The error is read only if the assertion fails, when the variant does hold it; on the success
    // path std::get would throw.
    ASSERT_TRUE(std::holds_alternative<QString>(plugin))
        << std::get<LiveCaptureError>(plugin).description().toStdString();
    EXPECT_TRUE(std::get<QString>(plugin).startsWith("Captured OK (")) << std::get<QString>(plugin).toStdString();
    // The panel Live drew: its frame in the plug-in's colour, its face in the next shade.
    const auto panel = stored(verb);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->pixel(5, 5), NameColour::of("Verb").rgb());
    EXPECT_EQ(panel->pixel(panel->width() / 4, 30), NameColour::of("Verb", 1).rgb());
    EXPECT_TRUE(journalHas("Verb : nettoyage — piste temporaire « Orvane (capture) » supprimée, "))
        << journal().join('\n').toStdString();

    // Same item and same Live as the plug-in before it, so this also shows that the first clean-up
    // left the Set usable.
    const auto device = captured(reverb);
    ASSERT_TRUE(std::holds_alternative<QString>(device))
        << std::get<LiveCaptureError>(device).description().toStdString();
    EXPECT_TRUE(std::get<QString>(device).startsWith("Captured OK — méthode a"))
        << std::get<QString>(device).toStdString();
    // The box Live drew, cut at its edges: Reverb's colour in both lower corners.
    const auto box = stored(reverb);
    ASSERT_TRUE(box);
    // Both points lie 3 pixels in from their side: x = 3 and x = width - 4, the last column being
    // width - 1. A cut that was too wide would show another colour in one of them.
    EXPECT_EQ(box->pixel(3, box->height() - 4), NameColour::of("Reverb").rgb());
    EXPECT_EQ(box->pixel(box->width() - 4, box->height() - 4), NameColour::of("Reverb").rgb());
    // Both capture tracks are gone from the Set, once Live has written it.
    EXPECT_TRUE(waitFor([&] { return live->state().value("tracks").toArray().size() == 1; }))
        << live->state().value("tracks").toArray().size() << " tracks";
}

TEST_F(LiveItemEndToEndTest, APluginWindowThatNeverOpensFailsTheItem) {
    ASSERT_NO_FATAL_FAILURE(
        start({{"tracks", oneTrack}, {"behaviour", QJsonObject{{"auto_open_plugin_windows", false}}}}));
    const auto outcome = captured(verb);
    ASSERT_TRUE(std::holds_alternative<LiveCaptureError>(outcome)) << std::get<QString>(outcome).toStdString();
    // The kind is compared rather than the text: the item must fail for the missing window and not
    // for some other reason.
    EXPECT_EQ(std::get<LiveCaptureError>(outcome).kind(), LiveCaptureError::Case::pluginWindowDidNotOpen);
    EXPECT_FALSE(stored(verb));
    // The capture track is gone from the Set, once Live has written it.
    EXPECT_TRUE(waitFor([&] { return live->state().value("tracks").toArray().size() == 1; }))
        << live->state().value("tracks").toArray().size() << " tracks";
}

TEST_F(LiveItemEndToEndTest, ATrackLiveKeptIsCountedAndItsOpenWindowNeverTakenForTheNextPlugin) {
    // The one refusal falls on the first item's clean-up, so its track and its window outlive it.
    ASSERT_NO_FATAL_FAILURE(start({{"tracks", oneTrack}, {"refused_deletions", 1}}));
    const auto first = captured(verb);
    // A refused clean-up does not undo the capture: the item still counts as a success, with the
    // refusal in the journal.
    ASSERT_TRUE(std::holds_alternative<QString>(first))
        << std::get<LiveCaptureError>(first).description().toStdString();
    EXPECT_TRUE(journalHas("Verb : nettoyage — Live a refusé de supprimer la piste temporaire (Live a refusé de "
                           "supprimer la piste), "))
        << journal().join('\n').toStdString();
    // Both captures load Verb on a track of the same name, so their windows cannot be told apart
    // by title; their numbers can.
    const int leftOpen = windowNumber(std::get<QString>(first));
    ASSERT_GT(leftOpen, 0);
    // Makes sure the old window is still there to be mistaken before the second capture begins.
    ASSERT_TRUE(waitFor([&] { return !windows.livePluginWindows().isEmpty(); }));

    const auto second = captured(verb);
    ASSERT_TRUE(std::holds_alternative<QString>(second))
        << std::get<LiveCaptureError>(second).description().toStdString();
    EXPECT_TRUE(journal().contains("1 autre piste « Orvane (capture) » dans le Set (supprimées au début de la "
                                   "prochaine capture, ou au lancement de l'app si Live est ouvert)."))
        << journal().join('\n').toStdString();
    const int own = windowNumber(std::get<QString>(second));
    EXPECT_GT(own, 0);
    // The second capture photographed the window of its own load and not the one left open.
    EXPECT_NE(own, leftOpen);
    const auto panel = stored(verb);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->pixel(5, 5), NameColour::of("Verb").rgb());
}

TEST_F(LiveItemEndToEndTest, TheWindowOfAPluginTheUserLoadedIsPhotographed) {
    ASSERT_NO_FATAL_FAILURE(start({{"tracks", oneTrack}}));
    // The user's own load, on the selected track.
    live->client(realTime, h.queue).send({{"cmd", "load_path"}, {"path", QJsonArray{"VST3", "Acme", "Verb"}}}, 10);
    ASSERT_TRUE(waitFor([&] { return !windows.livePluginWindows().isEmpty(); }));
    // This call returns no outcome, so the journal and the stored picture are what show it worked.
    onRun([&] { item->captureFromOpenWindow(verb, cancel); });
    EXPECT_TRUE(journalHas("Visuel de « Verb » capturé depuis Ableton Live (")) << journal().join('\n').toStdString();
    // The title carries the user's track rather than the capture's.
    EXPECT_TRUE(journal().join('\n').contains("Verb/1-MIDI")) << journal().join('\n').toStdString();
    const auto panel = stored(verb);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->pixel(5, 5), NameColour::of("Verb").rgb());
    // The picture came from the window already open: no temporary track is left and the user's own
    // is still there.
    EXPECT_EQ(live->state().value("tracks").toArray().size(), 1);
}

// A whole batch: its checks, its run on a thread of its own, the leftovers first and the summary.
class LiveBatchEndToEndTest : public LiveItemEndToEndTest {
protected:
    // Confirmed, then run to its end.
    void run(const QList<AudioPlugin>& plugins) {
        // Given in advance, because runBatch asks for confirmation before it starts.
        h.prompter.answerButton(0);
        item->runBatch(plugins);
        // The run has a thread of its own, so this one serves the main queue until the service
        // stops. The limit is twice that of a single item, since a batch may hold several.
        ASSERT_TRUE(h.queue.runUntil([&] { return !service.isRunning(); }, std::chrono::seconds(120)));
        h.queue.runPending();
    }
    // Names in the order of the Set, so a test can check positions as well as presence.
    QStringList tracks() const {
        QStringList names;
        for (const auto& entry : live->state().value("tracks").toArray())
            names << entry.toObject().value("name").toString();
        return names;
    }

    // The order matters to the test where Live quits: the two devices come first, so the second
    // load is Delay's.
    const QList<AudioPlugin> four{reverb, delay, verb, pad};
    const QJsonArray twoTracks{QJsonObject{{"name", "1-MIDI"}, {"midi", true}},
                               QJsonObject{{"name", "2-Audio"}, {"midi", false}}};
};

TEST_F(LiveBatchEndToEndTest, TwoDevicesAndTwoPluginsAreCapturedAfterAnEarlierCapturesTrackIsRemoved) {
    // The extra track goes in at index 1 and pushes "2-Audio" from 1 to 2, hence `selected` being
    // 2 below. It bears both the capture's name and its mark in the track's data.
    QJsonArray set = twoTracks;
    // Left by an earlier capture, with its device.
    set.insert(1, QJsonObject{{"name", LiveCaptureBridge::captureTrackName()},
                              {"midi", false},
                              {"devices", QJsonArray{QJsonObject{{"name", "Reverb"}, {"type", 2}}}},
                              {"data", QJsonObject{{"orvane_capture_track", true}}}});
    ASSERT_NO_FATAL_FAILURE(start({{"tracks", set}, {"selected", 2}}));
    run(four);
    // The leftover's removal is not counted among the captures: four plug-ins, four captured.
    EXPECT_EQ(service.lastMessage(), "Terminé : 4 capturés, 0 échec.") << journal().join('\n').toStdString();
    EXPECT_TRUE(journalHas("Piste temporaire restante d'une capture précédente ("));
    EXPECT_TRUE(journal().join('\n').contains("1 piste « Orvane (capture) » supprimée (n° 1 : Reverb)"))
        << journal().join('\n').toStdString();
    for (const AudioPlugin& plugin : four)
        EXPECT_TRUE(stored(plugin)) << plugin.name.toStdString();
    EXPECT_EQ(stored(pad)->pixel(5, 5), NameColour::of("Pad").rgb());
    EXPECT_EQ(tracks(), (QStringList{"1-MIDI", "2-Audio"}));
    // Selected at the start and again at the end, although its index fell from 2 to 1 once the
    // leftover was gone. The description takes an index, while the state gives the name.
    EXPECT_EQ(live->state().value("selected").toString(), "2-Audio");
}

TEST_F(LiveBatchEndToEndTest, LiveQuittingAfterTheSecondLoadStopsTheRun) {
    // Live exits at Delay's load, after Reverb's capture is complete and before either VST3 has
    // its turn.
    ASSERT_NO_FATAL_FAILURE(start({{"tracks", twoTracks}, {"quit_after_loads", 2}}));
    run(four);
    EXPECT_TRUE(service.lastMessage().value_or("").startsWith("Arrêté (Ableton Live a été fermé)"))
        << service.lastMessage().value_or("").toStdString() << "\n"
        << journal().join('\n').toStdString();
    // What was captured before Live closed is kept. Delay is not checked, as Live quit during its
    // turn; the two after it must have no picture.
    EXPECT_TRUE(stored(reverb));
    EXPECT_FALSE(stored(verb));
    EXPECT_FALSE(stored(pad));
}

} // namespace
} // namespace orvane::live
