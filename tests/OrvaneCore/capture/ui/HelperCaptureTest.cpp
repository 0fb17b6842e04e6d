/*
 * Runs the capture end to end with a real helper process: effects described in a temporary system
 * root are hosted by the helper, shown in the Qt host window, photographed and stored as PNG
 * files. The fixture's constructor redirects the environment, install() writes the bundle and
 * builds the service, and only then can a capture start. Captures run away from the test's thread,
 * which meanwhile has to keep the Qt event loop turning, because the service's main queue and the
 * window depend on it. One test compares a single unit's pixels with a reference picture, the
 * other follows a batch of twelve with three faulty units.
 */
#include "OrvaneCore/capture/AUHostingServiceMonitor.h"
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/capture/ui/QtCaptureHostWindow.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "platform/AppPaths.h"
#include "platform/ComponentBundles.h"
#include "platform/LinuxAudioUnitHosting.h"
#include "platform/LinuxComponentRegistry.h"
#include "platform/LinuxProcessTable.h"
#include "platform/LinuxScreenCapture.h"
#include "platform/QtMainQueue.h"
#include "platform/SharedInstance.h"
#include "platform/SystemClock.h"
#include "platform/fakes/BundleFixture.h"
#include "tests/support/core/FakeDAWVisualCapture.h"
#include "tests/support/core/InsertionCenterHarness.h"
#include "tests/support/core/LibraryStores.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace orvane {
namespace {

// Real time, ten times faster: each 10 s time-out of the capture costs a second, which a loaded
// machine's helper still beats for a unit that does not hang.
class FastClock : public platform::Clock {
public:
    TimePoint now() const override { return time_.now(); }
    QDateTime date() const override { return time_.date(); }
    // Waits alone are shortened. now() and date() keep real time, so a nominal wait of 10 s is
    // seen by them as about one second. Cancellation still interrupts the shortened wait.
    bool sleep(Duration duration, const platform::CancellationToken& cancel) override {
        return time_.sleep(duration / 10, cancel);
    }

private:
    platform::SystemClock time_;
};

// Pads to three digits so that the code has the four characters of an Audio Unit subtype: 1 gives
// "u001" and 12 gives "u012". This holds up to 999.
QString subtype(int i) {
    return QStringLiteral("u%1").arg(i, 3, 10, QLatin1Char('0'));
}

// Units of a demo system root on our hosting helper, shown in the Qt host window offscreen,
// photographed by the platform's window capture and stored in a temporary XDG_DATA_HOME.
class HelperCaptureTest : public ::testing::Test {
protected:
    // The previous values are read in the initialiser list, before the body overwrites them, so
    // that the destructor can put them back for later tests in the same process.
    HelperCaptureTest() : previousRoot(qgetenv("ORVANE_SYSTEM_ROOT")), previousData(qgetenv("XDG_DATA_HOME")) {
        qputenv("ORVANE_SYSTEM_ROOT", paths.systemRoot.toLocal8Bit());
        qputenv("XDG_DATA_HOME", paths.applicationSupport.toLocal8Bit());
        // These names appear in the messages the batch test looks for, such as "hors Logic" and
        // "Logic Pro".
        h.driver->answers.displayName = QStringLiteral("Logic Pro");
        h.driver->answers.shortName = QStringLiteral("Logic");
        h.driver->answers.visualCapture = std::make_shared<testing::FakeDAWVisualCapture>();
    }
    // This body runs before any member is destroyed, so the helpers are ended while the monitor,
    // the process table and the temporary folder still exist.
    ~HelperCaptureTest() override {
        monitor.terminateAppOwned({});
        qputenv("ORVANE_SYSTEM_ROOT", previousRoot);
        qputenv("XDG_DATA_HOME", previousData);
        qunsetenv("ORVANE_HOSTING_BEHAVIOUR");
    }

    // `count` effects "U1"… in one bundle, behaving as `behaviours` says; then the service.
    void install(int count, const QByteArray& behaviours = "{}") {
        QVariantList components;
        // Each unit is described twice, once in the bundle for the system side and once as the
        // plugin given to the service. Type, subtype and manufacturer must agree in both, or the
        // service would ask for a unit that is not installed.
        for (int i = 1; i <= count; ++i) {
            components.append(QVariantMap{{"type", "aufx"},
                                          {"subtype", subtype(i)},
                                          {"manufacturer", "Demo"},
                                          {"name", QStringLiteral("Demo: U%1").arg(i)}});
            plugins.append(AudioPlugin{.id = subtype(i),
                                       .name = QStringLiteral("U%1").arg(i),
                                       .manufacturer = QStringLiteral("Demo"),
                                       .detectedType = PluginType::effect,
                                       .typeCode = QStringLiteral("aufx"),
                                       .subtypeCode = subtype(i),
                                       .manufacturerCode = QStringLiteral("Demo")});
        }
        ASSERT_TRUE(platform::BundleFixture::write(platform::ComponentBundles::systemFolder(paths) +
                                                       QStringLiteral("/Demo.component"),
                                                   {{"CFBundleName", "Demo"}, {"AudioComponents", components}}));
        // The helper is a separate process, so its instructions travel in a file whose path it
        // inherits through the environment. The file is closed, and thus flushed, before any
        // helper is started.
        QFile file(folder.filePath(QStringLiteral("behaviours.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(behaviours);
        file.close();
        qputenv("ORVANE_HOSTING_BEHAVIOUR", file.fileName().toLocal8Bit());
        thumbnails.start();
        // Built here and not with the fixture, so that the bundle, the environment and the picture
        // store are ready first. It receives the addresses of fixture members, which outlive it.
        service = std::make_unique<VisualCaptureService>(
            VisualCaptureService::Collaborators{.defaults = &h.defaults,
                                                .journal = &h.center,
                                                .thumbnails = &thumbnails,
                                                .favorites = &stores.favorites,
                                                .variants = &stores.variants,
                                                .prompter = &h.prompter,
                                                .permission = ScreenCapturePermission(screen, h.workspace),
                                                .bundle = &bundle,
                                                .queue = &queue,
                                                .clock = &clock,
                                                .hosting = &hosting,
                                                .registry = &registry,
                                                .screen = &screen,
                                                .hostWindows = &window,
                                                .processes = &processes});
    }
    // Turns the Qt event loop until `done`, at most a minute; `each` runs at every turn.
    bool turnUntil(const std::function<bool()>& done, const std::function<void()>& each = {}) {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 60'000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            // Calling an empty std::function would throw, and the callback is optional.
            if (each)
                each();
        }
        // Asked once more, so that a condition met during the last turn still counts; false means
        // the minute ran out.
        return done();
    }
    // Follows the store's own naming, an escaped component key plus extension. The directory is
    // expected to end with its separator, as none is added.
    QString picturePath(const AudioPlugin& plugin) const {
        return thumbnails.directory() + ThumbnailStore::escapedKey(plugin.componentKey()) + QStringLiteral(".png");
    }

    // Declared first because the paths below are built from it, and therefore removed last, after
    // everything that may still use its files.
    QTemporaryDir folder;
    QByteArray previousRoot;
    QByteArray previousData;
    // Set before the picture store below reads its folder.
    platform::AppPaths paths{folder.filePath(QStringLiteral("data")), folder.filePath(QStringLiteral("Desktop")),
                             folder.filePath(QStringLiteral("root")), folder.path()};
    platform::SharedInstance<platform::AppPaths>::Scope pathsScope{paths};
    testing::InsertionCenterHarness h;
    testing::LibraryStores stores;
    platform::QtMainQueue queue;
    FastClock clock;
    platform::LinuxAudioUnitHosting hosting{QStringLiteral(ORVANE_HOSTING_SERVICE)};
    platform::LinuxComponentRegistry registry;
    platform::LinuxScreenCapture screen{QString()};
    platform::LinuxProcessTable processes;
    AUHostingServiceMonitor monitor{processes};
    platform::MainBundle bundle;
    QtCaptureHostWindow window;
    ThumbnailStore thumbnails{h.defaults, queue};
    // Declared after all the collaborators it points to, so it is destroyed before them.
    std::unique_ptr<VisualCaptureService> service;
    QList<AudioPlugin> plugins;
};

TEST_F(HelperCaptureTest, TheHelpersUnitIsShownPhotographedAndStoredWithItsOwnPixels) {
    install(1);
    // The unit's own picture, asked for directly.
    AUHost host(hosting, clock);
    const auto watcher = host.makeWatcher();
    // The description names the unit that install(1) wrote, by type, subtype and manufacturer. Its
    // picture and preferred size are the reference for what the service shows and stores.
    const AUHost::View view = host.requestView(
        host.instantiateOutOfProcess({0x61756678, 0x75303031, 0x44656d6f, 0, 0}, *watcher, 400), *watcher, 400);
    watcher->stop();

    std::optional<QString> text;
    std::exception_ptr error;
    // Set last by the worker, after the text or the error. Those two are plain variables, read
    // only after join().
    std::atomic<bool> done = false;
    QSize shownSize;
    // Run on a thread of its own because the call blocks until the capture is over, while this
    // thread must go on turning the event loop that serves the capture's window work.
    std::thread run([&] {
        try {
            text = service->captureAudioUnit(plugins[0], {});
        } catch (...) {
            // An exception leaving a std::thread would terminate the program, so it is carried
            // over to the test's thread.
            error = std::current_exception();
        }
        done = true;
    });
    turnUntil([&] { return done.load(); },
              [&] {
                  // The host window has a widget only while a unit is on show, so its size is
                  // sampled at every turn and the last one seen is kept.
                  if (!window.widget())
                      return;
                  shownSize = window.widget()->size();
                  const QString shots = qEnvironmentVariable("ORVANE_SHOTS_DIR");
                  if (!shots.isEmpty() && window.widget()->isVisible())
                      window.widget()->grab().save(shots + QStringLiteral("/capture-host-window.png"));
              });
    run.join();

    ASSERT_FALSE(error) << VisualCaptureService::errorText(error).toStdString();
    const QSize size = view.picture.size();
    EXPECT_EQ(shownSize, view.preferredSize);
    EXPECT_EQ(text, QStringLiteral("Captured OK (%1×%2 px, hors processus)")
                        .arg(QString::number(size.width()), QString::number(size.height())));
    // Two images are equal only if their formats match too. Converting both to RGB32 leaves the
    // colours to be compared, whatever format the PNG was loaded in.
    EXPECT_EQ(QImage(picturePath(plugins[0])).convertToFormat(QImage::Format_RGB32),
              view.picture.convertToFormat(QImage::Format_RGB32));
    // A finished capture leaves nothing behind: neither the host widget nor the in-flight mark in
    // the defaults.
    EXPECT_EQ(window.widget(), nullptr);
    EXPECT_FALSE(h.defaults.contains(VisualCaptureService::inFlightKey));
}

// The third unit hangs, the sixth crashes, the ninth shows a blank view: the batch recovers the
// stalled helper and retries the other two at the end.
TEST_F(HelperCaptureTest, ABatchOfTwelveRecoversTheStalledHelperAndReports) {
    // U4 has no fault of its own. It comes right after U3 and times out on the helper that U3 has
    // stalled, which makes two time-outs in a row; the helper is then restarted and U4 tried
    // again. That leaves U3, U6 and U9 as failures, hence 12 - 3 = 9 pictures.
    install(12, R"({
        "aufx/u003/Demo": {"instantiate": "hang"},
        "aufx/u006/Demo": {"instantiate": "crash"},
        "aufx/u009/Demo": {"view": "blank"}
    })");
    service->startRun(plugins, true);
    ASSERT_TRUE(service->task());
    // A copy of the handle, which can be asked about the run's end whatever the service does with
    // its own.
    const CaptureTask task = *service->task();
    QSet<qint32> helpers;
    // The monitor lists the helpers alive at that moment, so the pids are gathered at every turn;
    // a helper already replaced would be missing from a single look at the end.
    ASSERT_TRUE(turnUntil([&] { return task.isFinished(); },
                          [&] {
                              for (qint32 pid : monitor.appOwnedPIDs())
                                  helpers.insert(pid);
                          }));
    // Handles what the run may have queued just before it finished, so that the journal and the
    // last message are complete when read.
    QCoreApplication::processEvents();

    QStringList lines;
    for (const InsertionLogEntry& entry : h.center.entries())
        lines.append(entry.message);
    // Gives the position of the first journal line with that beginning, or -1 when there is none.
    // Positions can be compared to check the order of events.
    const auto line = [&](const QString& start) {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].startsWith(start))
                return i;
        return qsizetype(-1);
    };
    const std::string all = lines.join(QLatin1Char('\n')).toStdString();
    const QString message = QStringLiteral("Terminé : 9 capturés, 3 échecs.");
    EXPECT_EQ(service->lastMessage(), message) << all;
    EXPECT_GE(line(QStringLiteral("Deux délais dépassés de suite (« U3 » puis « U4 »)")), 0) << all;
    EXPECT_GE(line(QStringLiteral("U4 : nouvel essai après la relance du service.")), 0);
    EXPECT_LT(line(QStringLiteral("──── Nouvel essai de 2 plugins en échec : U6, U9")),
              line(QStringLiteral("Recyclage préventif n° 1 du service d'hébergement (avant le nouvel essai des "
                                  "échecs)")));
    // U3 is named here although the second round covers only U6 and U9: a unit that hung is not
    // tried again at the end, but it still counts among the failures.
    const qsizetype summary = line(QStringLiteral("3 plugins en échec hors Logic, marqués « à capturer via Logic Pro » "
                                                  ": U3, U6, U9."));
    const qsizetype end = line(QStringLiteral("Service d'hébergement en fin de capture : "));
    EXPECT_GE(summary, 0) << all;
    EXPECT_LT(summary, end);
    // The closing message must come directly after the line on the hosting service, with nothing
    // logged in between.
    EXPECT_EQ(end + 1, lines.indexOf(message));
    EXPECT_GE(helpers.size(), 2); // the stalled helper was replaced
    EXPECT_EQ(QDir(thumbnails.directory()).entryList({QStringLiteral("*.png")}, QDir::Files).size(), 9);
    EXPECT_FALSE(h.defaults.contains(VisualCaptureService::inFlightKey));
    EXPECT_EQ(window.widget(), nullptr);
}

} // namespace
} // namespace orvane
