/*
 * Builds the world in which captures of Live are tested. One process id ties together the window
 * list, the running application and the accessibility tree, and one virtual clock drives the timed
 * fakes. Tests fill in windows, pictures, peer replies and catalog entries, then run a capture,
 * usually on a second thread through onRun() while the test thread pumps the main queue.
 * Afterwards they can look at the stored picture, the journal, the commands sent and the grab
 * times.
 */
#pragma once
// Live's capture on fakes: virtual time, a scripted OrvaneBridge, window list, screen and
// accessibility tree, and a LiveVisualCapture with its item collaborators over them.

#include "AbletonOrvane/capture/LiveCaptureError.h"
#include "AbletonOrvane/capture/LiveVisualCapture.h"
#include "OrvaneCore/capture/CaptureCancelled.h"
#include "platform/SharedInstance.h"
#include "platform/Worker.h"
#include "platform/ax/Accessibility.h"
#include "platform/ax/Application.h"
#include "platform/ax/Node.h"
#include "platform/fakes/FakeScreenCapture.h"
#include "platform/fakes/FakeWindowList.h"
#include "tests/support/Thrown.h"
#include "tests/support/core/CaptureWorld.h"
#include "tests/support/core/PluginFixture.h"
#include "tests/support/live/ScriptedBridgePeer.h"

#include <QJsonArray>
#include <QPainter>
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <thread>

namespace orvane::live::capturefixture {

using orvane::testing::thrown;

using Answer = testing::ScriptedBridgePeer::Answer;
using Case = LiveCaptureError::Case;
using orvane::testing::PluginFixture;
using platform::FakeWindowList;
using namespace platform::ax;
using namespace std::chrono_literals;

inline constexpr qint64 livePid = 4310;
inline const QString captureTrack = QStringLiteral("Orvane (capture)");
// In screen points. At scale 2 its 800×500 become the 1600×1000 pixels that withDevice() paints by
// default.
inline const QRectF mainFrame(10, 20, 800, 500);

inline QVariantMap live(quint32 id, const QString& title, const QRectF& bounds = QRectF(0, 0, 300, 200)) {
    return FakeWindowList::entry(id, livePid, QStringLiteral("Live"), title, bounds);
}

inline QVariantMap mainWindow(const QRectF& frame = mainFrame) {
    return live(1, QStringLiteral("Set - Ableton Live 12"), frame);
}

inline QImage filled(QSize size, QColor color) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Live's window at scale 2 with a bright device at (200, 600, 400×300) px.
inline QImage withDevice(QSize size = QSize(1600, 1000)) {
    QImage image = filled(size, Qt::darkGray);
    // The painter is a temporary, so painting has ended before the image is returned. Within
    // mainFrame, this rectangle is offset by (100, 300) points and measures 200×150, which puts it
    // at (110, 320) on screen.
    QPainter(&image).fillRect(QRect(200, 600, 400, 300), Qt::yellow);
    return image;
}

// Answers grabs with the queued pictures first, then with the windows on screen; notes when
// each grab happened.
struct SequencedScreen : platform::FakeScreenCapture {
    // Keeps a reference to the clock, which must outlive the screen.
    explicit SequencedScreen(const platform::Clock& clock) : clock(clock) {}
    std::optional<WindowImage> grab(quint32 windowNumber) override {
        grabTimes.push_back(clock.now());
        if (next.empty())
            return FakeScreenCapture::grab(windowNumber);
        // A queued picture is returned whatever window is asked for. This path skips the base
        // method, so it has to record the window number itself.
        grabs.append(windowNumber);
        const QImage image = next.front();
        next.pop_front();
        return WindowImage{image, 2};
    }
    const platform::Clock& clock;
    std::deque<QImage> next;
    std::vector<platform::Clock::TimePoint> grabTimes;
};

// Scripted entries, and at set times Live quitting or the run being stopped.
struct TimedWindowList : FakeWindowList {
    // The clock is held by reference here too. The timed events happen only when the window list
    // is read at or after their time, not when the clock passes it, so code that never reads the
    // list would not notice them. Setting quitAt requires a non-null live, which the fixture's
    // constructor provides.
    explicit TimedWindowList(const platform::Clock& clock) : FakeWindowList(clock), clock(clock) {}
    QList<QVariantMap> onScreenWindows() const override {
        const auto now = clock.now();
        if (quitAt && now >= *quitAt)
            live->terminated = true;
        if (stopAt && now >= *stopAt)
            stop.cancel();
        return FakeWindowList::onScreenWindows();
    }
    const platform::Clock& clock;
    std::shared_ptr<platform::FakeRunningApplication> live;
    std::optional<platform::Clock::TimePoint> quitAt;
    std::optional<platform::Clock::TimePoint> stopAt;
    platform::CancellationToken stop;
};

// Members are declared in dependency order: each collaborator takes references to those above it,
// and the capture, which uses nearly all of them, comes last and is destroyed first.
class LiveCaptureFixture : public ::testing::Test, public orvane::testing::CaptureWorld<SequencedScreen> {
public:
    LiveCaptureFixture() {
        h.workspace.running = {liveApp};
        list.live = liveApp;
        thumbnails.start();
        ax.addApplication(axApp);
    }
    // Waits in the destructor's body because the members are still alive there; background work
    // could otherwise reach fakes already destroyed.
    ~LiveCaptureFixture() override { platform::Worker::waitForAll(); }

    QStringList journal() {
        h.queue.runPending();
        return h.journal();
    }
    QStringList commands() const {
        QStringList sent;
        for (const auto& request : peer.requests())
            sent << request.object.value("cmd").toString();
        return sent;
    }
    // Empty when there is no file for the plugin's key. A file that cannot be decoded gives a null
    // image instead, so the two cases stay distinct.
    std::optional<QImage> stored(const AudioPlugin& plugin) const {
        const auto file = thumbnails.fileURL(plugin.visualKey());
        if (!file || !QFileInfo::exists(*file))
            return std::nullopt;
        return QImage(*file);
    }
    // The call on a run thread of its own, the main queue pumped meanwhile (pictures are stored
    // off the main thread).
    template <typename F> auto onRun(F&& call) -> decltype(call()) {
        using R = decltype(call());
        // The call must return a value, as an optional cannot hold void. Either the result or the
        // exception is written before done is set, so the test thread reads them only once they
        // are complete.
        std::optional<R> result;
        std::exception_ptr error;
        std::atomic<bool> done{false};
        std::thread thread([&] {
            try {
                result.emplace(call());
            } catch (...) {
                error = std::current_exception();
            }
            done = true;
        });
        // A timeout is recorded as a failure without leaving the function, because destroying a
        // thread that has not been joined would end the program.
        EXPECT_TRUE(h.queue.runUntil([&] { return done.load(); }, std::chrono::seconds(60)));
        thread.join();
        // Rethrown on the test thread, where thrown() can catch it, and before the result is read,
        // since it is empty in that case.
        if (error)
            std::rethrow_exception(error);
        return std::move(*result);
    }
    platform::Clock::TimePoint at(platform::Clock::Duration after) const { return h.clock.now() + after; }
    double secondsSince(platform::Clock::TimePoint start) const {
        return std::chrono::duration<double>(h.clock.now() - start).count();
    }

    // A device of Live's tree at `frame` points, in the device zone of Live's window.
    void addDeviceTree(const std::optional<QString>& title, const QRectF& frame) {
        // The frame uses the same screen coordinates as mainFrame. The zone spans (10, 310) to
        // (810, 510), so a frame of (110, 320, 200×150), where withDevice() paints its device,
        // lies inside it.
        auto window = axApp->root()->addChild(Node::make("AXWindow"));
        window->set("AXPosition", Value::point(mainFrame.topLeft())).set("AXSize", Value::size(mainFrame.size()));
        axApp->root()->set("AXWindows", Value(Value::List{window->element()}));
        auto zone = window->addChild(Node::make("AXGroup"));
        zone->set("AXIdentifier", "TrackView")
            .set("AXPosition", Value::point(QPointF(10, 310)))
            .set("AXSize", Value::size(QSizeF(800, 200)));
        auto group = zone->addChild(Node::make("AXGroup"));
        group->set("AXIdentifier", "TrackView.Device[0]")
            .set("AXPosition", Value::point(frame.topLeft()))
            .set("AXSize", Value::size(frame.size()));
        // Without a title the attribute is left unset, rather than set to an empty text.
        if (title)
            group->set("AXTitle", *title);
    }

    std::shared_ptr<platform::FakeRunningApplication> liveApp =
        std::make_shared<platform::FakeRunningApplication>(livePid, "com.ableton.live");
    TimedWindowList list{h.clock};
    ScreenCapture screenCapture{screen};
    ScreenCapturePermission permission{screen, h.workspace};
    LiveWindows windows{list, h.workspace, screenCapture, permission, h.clock, h.queue};

    live::testing::ScriptedBridgePeer peer;
    LiveCaptureBridge bridge{BridgeClient(peer.clientEnvironment(h.clock, h.queue)),
                             LivePluginSource(h.defaults, paths), h.center, h.queue, h.workspace};

    Accessibility ax;
    // Declared after the accessibility object it refers to, so the scope ends before that object
    // goes away.
    platform::SharedInstance<Accessibility>::Scope axScope{ax};
    std::shared_ptr<Application> axApp = Application::make(qint32(livePid), h.clock);

    // The capture's callbacks read the catalog and the library at each call, so tests can fill
    // them after construction.
    QHash<QString, LiveNativeCatalog::Device> catalog;
    QList<AudioPlugin> library;
    LiveVisualCapture capture{service,
                              thumbnails,
                              h.center,
                              h.workspace,
                              {},
                              paths,
                              LiveVisualCapture::ItemCapture{
                                  windows,
                                  bridge,
                                  [this](const QString& key) -> std::optional<LiveNativeCatalog::Device> {
                                      const auto found = catalog.find(key);
                                      return found == catalog.end() ? std::nullopt : std::optional(found.value());
                                  },
                                  [this] { return library; },
                                  {},
                                  ax,
                                  QStringLiteral("Accessibilité"),
                                  h.clock,
                                  h.queue,
                                  h.prompter,
                                  h.system,
                                  bundle,
                              }};
};

// A plain successful preparation: no previous track, an exact match, no window line and no
// leftover tracks.
inline LiveCaptureBridge::Prepared loaded(const QString& device = QStringLiteral("Verb")) {
    return {device, captureTrack, std::nullopt, QStringLiteral("exacte"), std::nullopt, 0};
}

inline const AudioPlugin verb = PluginFixture::vst3("Verb", "Acme").browserPath(QStringList{"VST3", "Acme", "Verb"});

} // namespace orvane::live::capturefixture
