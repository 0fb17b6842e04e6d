/*
 * Runs the capture of one audio unit, and the restarts of its hosting service, on fakes and a
 * virtual clock. The call under test goes on a thread of its own while the test thread turns the
 * main queue until an atomic flag is set. A capture passes from the registry through
 * instantiation, render set-up and view to the host window, then to the scripted screen and the
 * picture store. The tests break it at one step after another and look at what is left: the
 * in-flight key, the window, the journal. The restart tests add a fake process table to the same
 * fixture.
 */
#include "OrvaneCore/capture/CaptureCancelled.h"
#include "OrvaneCore/capture/CaptureHostWindow.h"
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/model/CaptureError.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "platform/AppPaths.h"
#include "platform/SharedInstance.h"
#include "platform/fakes/FakeAudioUnitHosting.h"
#include "platform/fakes/FakeComponentRegistry.h"
#include "platform/fakes/FakeProcessTable.h"
#include "tests/support/core/InsertionCenterHarness.h"
#include "tests/support/core/LibraryStores.h"
#include "tests/support/core/PluginFixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <deque>
#include <mutex>
#include <thread>

namespace orvane {
namespace {

using namespace std::chrono_literals;
using testing::PluginFixture;
using Service = VisualCaptureService;
using Case = CaptureError::Case;
using Line = std::pair<LogLevel, QString>;

QImage filled(QColor color, QSize size = {600, 300}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Records every sleep asked for. An answer that another thread is about to give gets a moment
// of real time first, so a render set-up on its pool does not lose to the virtual time-out.
class RecordingClock : public platform::Clock {
public:
    explicit RecordingClock(platform::VirtualClock& time) : time_(time) {}
    TimePoint now() const override { return time_.now(); }
    QDateTime date() const override { return time_.date(); }
    bool sleep(Duration duration, const platform::CancellationToken& cancel) override {
        {
            // The lock covers the list alone and is released before the wait, so slept() can be
            // called meanwhile from another thread.
            std::lock_guard lock(mutex);
            sleeps.push_back(duration);
        }
        // The real wait ends early on cancellation and lasts 200 ms at most, so a virtual time-out
        // of many seconds costs a test no more than that here.
        if (!cancel.isCancelled())
            cancel.waitFor(std::min<Duration>(duration, 200ms));
        return time_.sleep(duration, cancel);
    }
    // Looks for exactly this duration; a longer or shorter sleep does not count.
    bool slept(Duration duration) {
        std::lock_guard lock(mutex);
        return std::find(sleeps.begin(), sleeps.end(), duration) != sleeps.end();
    }

    std::mutex mutex;
    std::vector<Duration> sleeps;

private:
    platform::VirtualClock& time_;
};

// The window our host window would be: numbered 7, its pictures handed out by the screen below.
class FakeHostWindow : public CaptureHostWindow, public CapturableWindow {
public:
    // The fake is both the host window and the window to be captured, so it hands out itself.
    const CapturableWindow& show(const QImage&, QSize size, const QString& title) override {
        shown.append({size, title});
        isShown = true;
        // Called once the window counts as shown, so a test can break the hosting at just that
        // moment.
        if (onShow)
            onShow();
        return *this;
    }
    void close() override { isShown = false; }
    quint32 windowNumber() const override { return 7; }
    // There is nothing to draw in process, so a picture can only come from the screen.
    std::optional<QImage> renderContent() const override { return std::nullopt; }

    QList<std::pair<QSize, QString>> shown;
    bool isShown = false;
    std::function<void()> onShow;
};

class ScriptedScreen : public platform::ScreenCapture {
public:
    explicit ScriptedScreen(platform::UserDefaults& defaults) : defaults_(defaults) {}
    bool isGranted() const override { return granted; }
    bool request() override { return granted; }
    std::optional<WindowImage> grab(quint32 windowNumber) override {
        // Read at the moment of the grab, because the key is gone again by the time a test can
        // look.
        inFlightAtGrab = defaults_.string(Service::inFlightKey);
        // An empty list stands for a window that is not on screen, which the capture reports as
        // windowNotFound.
        if (windowNumber != 7 || shots.empty())
            return std::nullopt;
        // Each grab uses up one picture, so the order in the list decides what a second try sees.
        QImage shot = shots.front();
        shots.pop_front();
        return WindowImage{shot, 1};
    }

    bool granted = true;
    std::deque<QImage> shots;
    QString inFlightAtGrab;

private:
    platform::UserDefaults& defaults_;
};

class CaptureOneTest : public ::testing::Test {
public:
    // The plugins are declared last in the class but are ready here, as the members are built
    // before the constructor's body runs.
    CaptureOneTest() {
        pictures = paths.applicationSupport + QStringLiteral("/LogicOrvane/Thumbnails/");
        // The folder must exist for a picture to be stored; the row with the store error removes
        // it again.
        QDir().mkpath(pictures);
        const AudioPlugin plugin = glow;
        // Both plugins are entered in the registry, since a capture refuses a plugin that is not
        // found there.
        registry.add(plugin.typeCode, plugin.subtypeCode, plugin.manufacturerCode, plugin.name);
        registry.add(midi.typeCode, midi.subtypeCode, midi.manufacturerCode, midi.name);
        // The picture is followed by the preferred, frame and fitting sizes. All three are alike,
        // so the host window gets 600 by 300 without any fallback.
        unit->view = AUHost::View{filled(Qt::red), {600, 300}, {600, 300}, {600, 300}};
        hosting.unit = unit;
        screen.shots = {filled(Qt::green)};
    }
    // The destructor's body runs before the members go, so answers still held back are finished
    // while the unit and the service exist.
    ~CaptureOneTest() override { hosting.finishHeld(); }

    struct Outcome {
        std::optional<QString> text;
        std::exception_ptr error;
    };
    // On a thread of its own, as a run calls it, while the main queue turns.
    Outcome capture(const AudioPlugin& plugin, platform::CancellationToken cancel = {}) {
        Outcome outcome;
        std::atomic<bool> done = false;
        std::thread run([&] {
            try {
                outcome.text = service.captureAudioUnit(plugin, cancel);
            } catch (...) {
                // An exception leaving the thread's function would end the whole program, so it is
                // carried over to the test thread as a pointer.
                outcome.error = std::current_exception();
            }
            // Set last, after the outcome is written, so the test thread does not stop turning the
            // queue too early.
            done = true;
        });
        EXPECT_TRUE(h.queue.runUntil([&] { return done.load(); }));
        run.join();
        return outcome;
    }
    QList<Line> journal() const {
        QList<Line> lines;
        for (const InsertionLogEntry& entry : h.center.entries())
            lines.append({entry.level, entry.message});
        return lines;
    }

    QTemporaryDir dir;
    // Set before the picture store reads its folder.
    platform::AppPaths paths = [this] {
        platform::AppPaths inside;
        inside.applicationSupport = dir.filePath(QStringLiteral("data"));
        return inside;
    }();
    // The picture store below is not given any paths and finds its folder through this shared
    // instance, so the scope has to be declared before it.
    platform::SharedInstance<platform::AppPaths>::Scope pathsScope{paths};
    QString pictures;
    testing::InsertionCenterHarness h;
    testing::LibraryStores stores;
    RecordingClock clock{h.clock};
    platform::FakeAudioUnitHosting hosting;
    std::shared_ptr<platform::FakeAudioUnitHosting::FakeUnit> unit = hosting.makeUnit();
    platform::FakeComponentRegistry registry;
    ScriptedScreen screen{h.defaults};
    FakeHostWindow window;
    platform::FakeProcessTable processes;
    platform::MainBundle bundle;
    ThumbnailStore thumbnails{h.defaults, h.queue};
    // The service gets pointers to the members above, so it is declared after them and destroyed
    // before them.
    Service service{{.defaults = &h.defaults,
                     .journal = &h.center,
                     .thumbnails = &thumbnails,
                     .favorites = &stores.favorites,
                     .variants = &stores.variants,
                     .prompter = &h.prompter,
                     .permission = ScreenCapturePermission(screen, h.workspace),
                     .bundle = &bundle,
                     .queue = &h.queue,
                     .clock = &clock,
                     .hosting = &hosting,
                     .registry = &registry,
                     .screen = &screen,
                     .hostWindows = &window,
                     .processes = &processes}};

    AudioPlugin glow = PluginFixture::au("Glow", "Acme");
    AudioPlugin midi = PluginFixture::au("Arp", "Acme").typeOverride(PluginType::midiProcessor);
};

TEST_F(CaptureOneTest, AUnitShownInTheHostWindowIsPhotographedAndStored) {
    const Outcome outcome = capture(glow);
    ASSERT_FALSE(outcome.error) << Service::errorText(outcome.error).toStdString();
    EXPECT_EQ(outcome.text, QStringLiteral("Captured OK (600×300 px, hors processus)"));
    EXPECT_EQ(window.shown, (QList<std::pair<QSize, QString>>{{QSize(600, 300), QStringLiteral("Glow")}}));
    // The key is stored while the picture is being taken and removed once the capture has ended.
    EXPECT_EQ(screen.inFlightAtGrab, glow.componentKey());
    EXPECT_FALSE(h.defaults.contains(Service::inFlightKey));
    EXPECT_FALSE(window.isShown);
    EXPECT_EQ(service.hostWindow(), nullptr);
    EXPECT_TRUE(clock.slept(2s)); // the settle delay
    EXPECT_EQ(
        QImage(pictures + ThumbnailStore::escapedKey(glow.componentKey()) + QStringLiteral(".png")).pixelColor(0, 0),
        QColor(Qt::green));
    EXPECT_EQ(journal(), (QList<Line>{{LogLevel::info,
                                       QStringLiteral("Glow : ressources de rendu allouées (44100 Hz, 2→2 can.).")}}));
}

TEST_F(CaptureOneTest, EveryWayOutLeavesNoKeyAndNoWindow) {
    const struct {
        const char* name;
        std::function<void(CaptureOneTest&)> setUp;
        std::optional<Case> error; // none: the run was stopped
        // Whether the journal holds a warning afterwards: true for the refusals and time-outs,
        // false for the other rows.
        bool warningFirst;
        bool useMidi = false;
    } cases[] = {
        {"instantiation time-out", [](CaptureOneTest& t) { t.hosting.holds = true; }, Case::outOfProcessTimeout, true},
        {"refusal", [](CaptureOneTest& t) { t.hosting.refusal = QStringLiteral("code -3000"); }, Case::outOfProcess,
         true},
        {"MIDI refusal", [](CaptureOneTest& t) { t.hosting.refusal = QStringLiteral("code -3000"); },
         Case::midiFXInstantiationFailed, true, true},
        {"invalidation during the rendering",
         [](CaptureOneTest& t) {
             // The status 0 accepts the format, so nothing but the invalidation can end this row.
             t.unit->formatStatus = [&t](platform::AudioUnitHosting::Bus, int, double) {
                 t.hosting.invalidate();
                 return 0;
             };
         },
         Case::outOfProcess, false},
        {"invalidation while shown", [](CaptureOneTest& t) { t.window.onShow = [&t] { t.hosting.invalidate(); }; },
         Case::outOfProcess, false},
        {"no view", [](CaptureOneTest& t) { t.unit->view.reset(); }, Case::noInterface, false},
        {"MIDI without view", [](CaptureOneTest& t) { t.unit->view.reset(); }, Case::midiFXNoInterface, false, true},
        {"view time-out", [](CaptureOneTest& t) { t.unit->holdsView = true; }, Case::outOfProcessTimeout, true},
        {"MIDI view time-out", [](CaptureOneTest& t) { t.unit->holdsView = true; }, Case::outOfProcessTimeout, true,
         true},
        {"a capture error", [](CaptureOneTest& t) { t.screen.shots.clear(); }, Case::windowNotFound, false},
        {"two blank pictures",
         [](CaptureOneTest& t) {
             // Two are needed, as a blank first picture is taken again and only the second one
             // makes the capture fail.
             t.screen.shots = {filled(Qt::black), filled(Qt::black)};
         },
         Case::blankCapture, false},
        {"a store error", [](CaptureOneTest& t) { QDir(t.pictures).removeRecursively(); }, Case::encodingFailed, false},
        {"cancellation during the settle", [](CaptureOneTest&) {}, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture per row: each row breaks something of its own.
        struct Row : CaptureOneTest {
            // The fixture is abstract without a test body, so an empty one is needed to create it
            // by hand.
            void TestBody() override {}
        } t;
        c.setUp(t);
        platform::CancellationToken cancel;
        // The token is cancelled before the capture starts; the capture must then end with
        // CaptureCancelled and not with a capture error.
        if (!c.error)
            cancel.cancel();
        const Outcome outcome = t.capture(c.useMidi ? t.midi : t.glow, cancel);
        ASSERT_TRUE(outcome.error);
        if (c.error) {
            try {
                std::rethrow_exception(outcome.error);
            } catch (const CaptureError& error) {
                EXPECT_EQ(error.kind(), *c.error) << error.description().toStdString();
            } catch (...) {
                ADD_FAILURE() << Service::errorText(outcome.error).toStdString();
            }
        } else {
            EXPECT_THROW(std::rethrow_exception(outcome.error), CaptureCancelled);
        }
        EXPECT_FALSE(t.h.defaults.contains(Service::inFlightKey));
        EXPECT_FALSE(t.window.isShown);
        EXPECT_EQ(t.service.hostWindow(), nullptr);
        const QList<Line> lines = t.journal();
        EXPECT_EQ(std::any_of(lines.begin(), lines.end(), [](const Line& l) { return l.first == LogLevel::warning; }),
                  c.warningFirst);
    }
}

TEST_F(CaptureOneTest, ChecksThatFailWriteNoKey) {
    AudioPlugin native = glow;
    native.isNativeDAWPlugin = true;
    AudioPlugin unreadable = glow;
    // Seven letters cannot be turned into a four-character code.
    unreadable.subtypeCode = QStringLiteral("toolong");
    // Its codes can be read, but it was not added to the registry.
    const AudioPlugin unregistered = PluginFixture::au("Nowhere", "Acme");
    // Counting the writes also catches a key that was stored and then removed again, which a look
    // at the end would miss.
    const int writes = h.defaults.writes();
    for (const AudioPlugin& plugin : {native, unreadable, unregistered}) {
        const Outcome outcome = capture(plugin);
        EXPECT_THROW(std::rethrow_exception(outcome.error), CaptureError) << plugin.name.toStdString();
    }
    // The permission is taken away only now, and a plugin that passes the other checks is used, so
    // this refusal has one possible cause.
    screen.granted = false;
    const Outcome refused = capture(glow);
    try {
        std::rethrow_exception(refused.error);
    } catch (const CaptureError& error) {
        EXPECT_EQ(error.kind(), Case::permissionDenied);
    }
    EXPECT_EQ(h.defaults.writes(), writes);
    // The checks come before the hosting is touched, so no unit was asked for.
    EXPECT_TRUE(hosting.instantiations.isEmpty());
    EXPECT_TRUE(journal().isEmpty());
}

TEST_F(CaptureOneTest, ABlankFirstPictureIsTakenAgainAfterAtLeastASecondAndAHalf) {
    // Without a settle delay the second try could follow at once; the pause of 1500 ms found below
    // is therefore the lower bound.
    service.setSettleDelay(0);
    screen.shots = {filled(Qt::black), filled(Qt::yellow)};
    const Outcome outcome = capture(glow);
    ASSERT_FALSE(outcome.error) << Service::errorText(outcome.error).toStdString();
    EXPECT_TRUE(clock.slept(1500ms));
    EXPECT_EQ(
        QImage(pictures + ThumbnailStore::escapedKey(glow.componentKey()) + QStringLiteral(".png")).pixelColor(0, 0),
        QColor(Qt::yellow));
}

TEST_F(CaptureOneTest, AFailedRenderSetUpOnlyWarnsAndTheViewIsStillAskedFor) {
    unit->allocationStatus = -10867;
    const Outcome outcome = capture(glow);
    ASSERT_FALSE(outcome.error) << Service::errorText(outcome.error).toStdString();
    // The warning is the one line: the message about allocated rendering resources must not appear
    // as well.
    ASSERT_EQ(journal().size(), 1);
    EXPECT_EQ(journal()[0].first, LogLevel::warning);
    EXPECT_TRUE(journal()[0].second.startsWith(QStringLiteral("Glow : initialisation du rendu impossible (")));
    EXPECT_TRUE(journal()[0].second.endsWith(QStringLiteral("), demande de l'interface quand même.")));
}

TEST(HostContentSizeTest, FallsBackFromTooSmallSizesAndIsBounded) {
    // A size that is too small in one direction is passed over as a whole: 40 by 900 fails in all
    // three places and gives the default of 800 by 500. The first usable size is then bounded,
    // 3000 to 2400 in width and 2000 to 1600 in height.
    const struct {
        QSize preferred, frame, fitting, expected;
    } cases[] = {
        {{0, 0}, {0, 0}, {600, 300}, {600, 300}},
        {{40, 900}, {40, 900}, {40, 900}, {800, 500}},
        {{3000, 1000}, {0, 0}, {0, 0}, {2400, 1000}},
        {{10, 10}, {700, 2000}, {0, 0}, {700, 1600}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Service::hostContentSize({QImage(), c.preferred, c.frame, c.fitting}), c.expected)
            << c.preferred.width() << "x" << c.preferred.height();
}

class HostingRestartTest : public CaptureOneTest {
public:
    void addService(qint32 pid) {
        // The owner is the table's own entry, which makes the kill pass count the process as the
        // app's.
        processes.processes[pid] = {QStringLiteral("/usr/libexec/AUHostingService"), processes.own, 50'000'000};
    }
    // Same arrangement as capture(), for procedures that answer with a bool. The answer is read
    // after the join; with cancelled set, the token is already cancelled when the procedure
    // starts.
    bool run(const std::function<bool(platform::CancellationToken)>& procedure, bool cancelled = false) {
        platform::CancellationToken cancel;
        if (cancelled)
            cancel.cancel();
        std::atomic<bool> done = false;
        bool answer = false;
        std::thread thread([&] {
            answer = procedure(cancel);
            done = true;
        });
        EXPECT_TRUE(h.queue.runUntil([&] { return done.load(); }));
        thread.join();
        return answer;
    }
    bool recycle(bool probe, bool cancelled = false) {
        return run(
            [&](platform::CancellationToken c) {
                // The reason and the number 1 come back in the first journal line, as "n° 1" and
                // "(mémoire)".
                return service.recycleHostingService(QStringLiteral("mémoire"), 1, probe, c);
            },
            cancelled);
    }
    // With probe the service is first asked whether it answers again; without it the recovery goes
    // straight to the kill pass.
    bool recover(bool probe, bool cancelled = false) {
        return run([&](platform::CancellationToken c) { return service.recoverStalledService(probe, c); }, cancelled);
    }
    QStringList messages() const {
        QStringList texts;
        for (const Line& line : journal())
            texts.append(line.second);
        return texts;
    }
};

TEST_F(HostingRestartTest, ARecycleWithNothingToKillWarnsAndGoesOnWithoutProbing) {
    EXPECT_TRUE(recycle(true));
    const QList<Line> lines = journal();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].second.startsWith(
        QStringLiteral("Recyclage préventif n° 1 du service d'hébergement (mémoire). Avant : ")));
    EXPECT_EQ(lines[1], (Line{LogLevel::warning,
                              QStringLiteral("Recyclage : aucun processus AUHostingService de l'app à terminer.")}));
    // A probe was allowed, but with no process killed there is no new service to wait for, so none
    // is made.
    EXPECT_TRUE(hosting.instantiations.isEmpty());
    EXPECT_EQ(h.toasts.front().style, ToastStyle::running);
    // The counts are 0/0 because no run was started.
    EXPECT_EQ(h.toasts.front().message, QStringLiteral("Visuels 0/0 — recyclage du service d'hébergement…"));
}

TEST_F(HostingRestartTest, ARecycleThatKillsTwoProbesThenGoesOn) {
    addService(201);
    addService(202);
    EXPECT_TRUE(recycle(true));
    const QStringList lines = messages();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], QStringLiteral("Recyclage : processus AUHostingService terminés (pid 201, 202)."));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Recyclage terminé, reprise de la capture. Après : ")));
    EXPECT_EQ(journal()[2].first, LogLevel::success);
    // The one instantiation is the probe that follows the kill.
    EXPECT_EQ(hosting.instantiations.size(), 1);
    EXPECT_TRUE(clock.slept(500ms));
    EXPECT_TRUE(clock.slept(2s));

    // A stop found after a pause ends it without a further line.
    h.center.clearLog();
    addService(203);
    EXPECT_FALSE(recycle(true, true));
    // One line instead of the three above: the recycle was announced, but no result is written.
    EXPECT_EQ(messages().size(), 1);
}

TEST_F(HostingRestartTest, StallRecoveryOutcomes) {
    // A first probe that answers kills nothing.
    addService(201);
    // Process 201 is in the table and could be killed; the answer to the probe is what spares it.
    EXPECT_TRUE(recover(true));
    EXPECT_EQ(messages().last(), QStringLiteral("Le service d'hébergement répond de nouveau : reprise de la capture."));
    EXPECT_TRUE(processes.sentSignals.isEmpty());

    const struct {
        const char* name;
        std::function<void(HostingRestartTest&)> setUp;
        // True when the old process is gone, whether killed now or ended before; false when none
        // was found.
        bool answer;
        QString last;
    } cases[] = {
        {"an exited process",
         [](HostingRestartTest& t) {
             t.addService(301);
             // ESRCH means that no such process exists, so the refused signal counts as a success
             // and the message says that it ended by itself.
             t.processes.refusals[301] = ESRCH;
         },
         true, QStringLiteral("Relance : pid 301 déjà terminé de lui-même.")},
        {"nothing found", [](HostingRestartTest&) {}, false,
         QStringLiteral("Relance : aucun processus AUHostingService de l'app à terminer.")},
        {"two killed",
         [](HostingRestartTest& t) {
             t.addService(301);
             t.addService(302);
         },
         true,
         QStringLiteral("Processus AUHostingService de l'app terminés (pid 301, 302) : il sera recréé à la prochaine "
                        "instanciation.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Process 201 was spared above and would otherwise be found by the rows.
        processes.processes.clear();
        processes.refusals.clear();
        h.center.clearLog();
        c.setUp(*this);
        EXPECT_EQ(recover(false), c.answer);
        EXPECT_EQ(messages().last(), c.last);
    }

    // A failed first probe and a stop: no kill, no further line.
    addService(401);
    // The refusal makes the probe fail, so the recovery would go on to the kill if the token were
    // not cancelled.
    hosting.refusal = QStringLiteral("code -1");
    h.center.clearLog();
    EXPECT_FALSE(recover(true, true));
    EXPECT_EQ(messages().size(), 2);
    // The two killed in the last row have left the table, so the remaining entry is 401, still
    // running.
    EXPECT_EQ(processes.processes.size(), 1);
}

} // namespace
} // namespace orvane
