/*
 * Captures one demo unit from end to end and compares the result with the unit's own picture. A
 * component bundle is written into a temporary system root, the view is first requested directly
 * through AUHost for reference pixels, and then VisualCaptureService captures the same unit
 * through the Qt host window. The service call runs on a second thread while the test thread keeps
 * processing Qt events, so window and main-queue work can proceed. Paths and environment are
 * switched to the temporary folder before the hosting, registry and store objects are built, and
 * the environment is put back before the results are checked.
 */
#include "OrvaneCore/capture/ui/QtCaptureHostWindow.h"
#include "OrvaneCore/capture/AUHost.h"
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "platform/AppPaths.h"
#include "platform/ComponentBundles.h"
#include "platform/LinuxAudioUnitHosting.h"
#include "platform/LinuxComponentRegistry.h"
#include "platform/LinuxScreenCapture.h"
#include "platform/QtMainQueue.h"
#include "platform/SharedInstance.h"
#include "platform/SystemClock.h"
#include "platform/fakes/BundleFixture.h"
#include "platform/fakes/FakeProcessTable.h"
#include "tests/support/core/InsertionCenterHarness.h"
#include "tests/support/core/LibraryStores.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace orvane {
namespace {

// Our hosting helper draws a unit of a demo system root; the capture shows it in the Qt host
// window offscreen, photographs it with the platform's window capture and stores the picture.
TEST(QtCaptureHostWindowTest, TheHelpersUnitIsShownPhotographedAndStoredWithItsOwnPixels) {
    QTemporaryDir folder;
    platform::AppPaths paths;
    paths.systemRoot = folder.filePath(QStringLiteral("root"));
    paths.applicationSupport = folder.filePath(QStringLiteral("data"));
    // Replaces the shared paths in this process until the test ends; the environment variables set
    // below carry the same two folders to a child process, which inherits them by default.
    platform::SharedInstance<platform::AppPaths>::Scope pathsScope(paths);
    // Both old values are read before they are overwritten, because they are written back once the
    // capture thread has ended.
    const QByteArray previousRoot = qgetenv("ORVANE_SYSTEM_ROOT");
    const QByteArray previousData = qgetenv("XDG_DATA_HOME");
    qputenv("ORVANE_SYSTEM_ROOT", paths.systemRoot.toLocal8Bit());
    qputenv("XDG_DATA_HOME", paths.applicationSupport.toLocal8Bit());
    const QVariantList components{
        QVariantMap{{"type", "aufx"}, {"subtype", "echo"}, {"manufacturer", "Demo"}, {"name", "Demo: Echo"}}};
    ASSERT_TRUE(platform::BundleFixture::write(platform::ComponentBundles::systemFolder(paths) +
                                                   QStringLiteral("/Demo.component"),
                                               {{"CFBundleName", "Demo"}, {"AudioComponents", components}}));

    testing::InsertionCenterHarness h;
    testing::LibraryStores stores;
    platform::QtMainQueue queue;
    platform::SystemClock clock;
    platform::LinuxAudioUnitHosting hosting{QStringLiteral(ORVANE_HOSTING_SERVICE)};
    platform::LinuxComponentRegistry registry;
    platform::LinuxScreenCapture screen{QString()};
    platform::FakeProcessTable processes;
    platform::MainBundle bundle;
    QtCaptureHostWindow window;
    // The same defaults object goes to the thumbnail store, the service and the final in-flight
    // check, so all three see one set of values.
    ThumbnailStore thumbnails(h.defaults, queue);
    thumbnails.start();
    // The service is handed pointers to locals declared above it. Locals are destroyed in reverse
    // order, so these collaborators outlive the service; keep it declared after them.
    VisualCaptureService service({.defaults = &h.defaults,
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
    service.setSettleDelay(0.3);
    const AudioPlugin echo{.id = QStringLiteral("echo"),
                           .name = QStringLiteral("Demo: Echo"),
                           .manufacturer = QStringLiteral("Demo"),
                           .detectedType = PluginType::effect,
                           .typeCode = QStringLiteral("aufx"),
                           .subtypeCode = QStringLiteral("echo"),
                           .manufacturerCode = QStringLiteral("Demo")};

    // The unit's own picture, asked for directly.
    AUHost host(hosting, clock);
    // One watcher covers both nested calls below, the instantiation and the view request, and is
    // stopped only when both have returned.
    const auto watcher = host.makeWatcher();
    const AUHost::View view = host.requestView(
        host.instantiateOutOfProcess({0x61756678, 0x6563686f, 0x44656d6f, 0, 0}, *watcher, 20), *watcher, 20);
    watcher->stop();

    std::optional<QString> text;
    std::exception_ptr error;
    // The worker sets this flag last; text and error are plain variables, so the test thread reads
    // them only after the join.
    std::atomic<bool> done = false;
    QSize shownSize;
    // An exception leaving a thread function would end the whole process, so it is kept here and
    // reported by the assertion after the join.
    std::thread run([&] {
        try {
            text = service.captureAudioUnit(echo, {});
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
    });
    QElapsedTimer waited;
    waited.start();
    // The window's widget belongs to the thread that runs the Qt event loop, so this thread has to
    // keep processing events while the capture waits for its result.
    while (!done && waited.elapsed() < 60'000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (window.widget()) {
            // The size is sampled on each pass because the widget is expected to be gone when the
            // capture has finished; the last size seen is the one compared.
            shownSize = window.widget()->size();
            const QString shots = qEnvironmentVariable("ORVANE_SHOTS_DIR");
            if (!shots.isEmpty() && window.widget()->isVisible())
                window.widget()->grab().save(shots + QStringLiteral("/capture-host-window.png"));
        }
    }
    run.join();
    // Restored ahead of the assertions, since a failing ASSERT returns from the test at once.
    qputenv("ORVANE_SYSTEM_ROOT", previousRoot);
    qputenv("XDG_DATA_HOME", previousData);

    ASSERT_FALSE(error) << VisualCaptureService::errorText(error).toStdString();
    // The reported text uses the picture's pixel size, whereas the window is held to the view's
    // preferred size.
    const QSize size = view.picture.size();
    EXPECT_EQ(shownSize, view.preferredSize);
    EXPECT_EQ(text, QStringLiteral("Captured OK (%1×%2 px, hors processus)")
                        .arg(QString::number(size.width()), QString::number(size.height())));
    // A missing or unreadable file gives a null QImage, which fails the comparison with the
    // reference picture.
    const QImage stored(thumbnails.directory() + ThumbnailStore::escapedKey(echo.componentKey()) +
                        QStringLiteral(".png"));
    // Both sides are brought to one format, so a difference in pixel format after the PNG round
    // trip does not count as a different picture.
    EXPECT_EQ(stored.convertToFormat(QImage::Format_RGB32), view.picture.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(window.widget(), nullptr);
    EXPECT_FALSE(h.defaults.contains(VisualCaptureService::inFlightKey));
}

} // namespace
} // namespace orvane
