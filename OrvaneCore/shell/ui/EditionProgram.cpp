/*
 * Starts an edition, runs its event loop and ends it. run() builds the long-lived objects as
 * locals, each after those it depends on, so they are destroyed in reverse order when it returns.
 * SharedInstance scopes offer some of them to code that asks for the shared one. With a shots
 * folder set, the end of the launch scan starts a chain of callbacks: the edition's wait, the
 * tour, the capture through the DAW, the pictures, then quit.
 */
#include "OrvaneCore/shell/ui/EditionProgram.h"

#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/capture/ui/QtCaptureHostWindow.h"
#include "OrvaneCore/favorites/PluginChainStore.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/library/UADProfileFollower.h"
#include "OrvaneCore/matching/MatchThreads.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/Journal.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/quick/ui/FavoritesWheelWindow.h"
#include "OrvaneCore/quick/ui/QuickSearchView.h"
#include "OrvaneCore/services/QtScreenProvider.h"
#include "OrvaneCore/services/ToastController.h"
#include "OrvaneCore/services/ui/ToastPanel.h"
#include "OrvaneCore/shell/AppCoordinator.h"
#include "OrvaneCore/shell/AppDelegate.h"
#include "OrvaneCore/shell/ui/ContentViewWindow.h"
#include "OrvaneCore/shell/ui/DemoCapturePrompter.h"
#include "OrvaneCore/shell/ui/DemoTour.h"
#include "OrvaneCore/shell/ui/MenuBarLabel.h"
#include "OrvaneCore/shell/ui/OrvaneScenes.h"
#include "OrvaneCore/shell/ui/WindowShots.h"
#include "OrvaneCore/uad/UADAuthorizationStore.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "platform/MainBundle.h"
#include "platform/SharedInstance.h"
#include "platform/TerminationSignal.h"
#include "platform/UserDefaults.h"
#include "platform/Worker.h"
#include "platform/ui/DarkPalette.h"
#include "platform/ui/QtPrompter.h"
#include "platform/ui/QtTranslations.h"
#include "platform/ui/SingleInstanceGuard.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace orvane {

using platform::SharedInstance;

namespace {

QIcon bundleIcon(const platform::MainBundle& bundle) {
    // The bundle may name its icon without a suffix: "App" looks for App.png, while "App.icns" is
    // kept as it is. A missing key or resource ends in an empty icon.
    const QFileInfo file(bundle.bundle.string(QStringLiteral("CFBundleIconFile")).value_or(QString()));
    const QString suffix = file.suffix().isEmpty() ? QStringLiteral("png") : file.suffix();
    const auto path = bundle.resourcePath(file.completeBaseName(), suffix);
    return path ? QIcon(*path) : QIcon();
}

// A reopen with a window on screen only brings the program forward.
void activateFrontWindow(WindowRegistry& windows) {
    for (const QString& id : windows.ids()) {
        if (QWidget* window = windows.window(id); window && window->isVisible()) {
            window->raise();
            window->activateWindow();
            return;
        }
    }
}

// The demo's batch asked as from the capture sheet, which stays open to show it (and is
// photographed as the last item begins); then the library where the new pictures are.
void captureThroughDAW(OrvaneScenes& scenes, DemoCapture& capture, const CaptureSheetContent::Sources& sources,
                       PluginLibrary& library, const DemoCapture::Pick& pick, const QString& shots,
                       const std::function<void()>& then) {
    // The sheet is opened before the request so that it shows the run from its start.
    if (auto* window = qobject_cast<ContentViewWindow*>(scenes.windows().open(AppCoordinator::libraryWindowID)))
        window->contentView().showCaptureProgress();
    // Connected before run(), which is what leads to the signal. The shots path is copied because
    // the slot runs after this function has returned.
    QObject::connect(&capture, &DemoCapture::lastItemStarted, &scenes, [&scenes, shots] {
        // Once the sheet has drawn the last item's start.
        QTimer::singleShot(500, &scenes, [&scenes, shots] {
            const QString file = WindowShots::writeCaptureSheet(scenes, shots, QStringLiteral("capture-run.png"));
            if (!file.isEmpty())
                std::fprintf(stderr, "%s\n", qPrintable(file));
        });
    });
    // Also called when nothing was asked; the scope is then empty and the library's selection
    // stays as it was. When the plug-ins differ in type, the type passed on is empty.
    capture.run(sources, pick, [&capture, &library, then] {
        if (const DemoCapture::Scope shown = capture.shownScope(); shown.manufacturer) {
            library.setSelectedManufacturer(shown.manufacturer);
            library.setSelectedType(shown.type);
        }
        then();
    });
}

} // namespace

EditionProgram::EditionProgram(Edition edition, QObject* parent) : QObject(parent), edition_(std::move(edition)) {}

int EditionProgram::run(int& argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(edition_.appName);
    app.setApplicationDisplayName(edition_.appName);
    app.setOrganizationName(QStringLiteral("Orvane"));
    // The menu bar item must outlive the windows, so closing the last one does not end the loop; a
    // quit request does.
    app.setQuitOnLastWindowClosed(false);
    // From here on SIGTERM waits in the pipe until the loop runs, then quits in order.
    platform::TerminationSignal termination;
    connect(&termination, &platform::TerminationSignal::requested, &app, &QCoreApplication::quit);

    const platform::MainBundle& bundle = platform::MainBundle::shared();
    // Names both the settings domain and the guard, so it must differ between editions. Without a
    // bundle identifier, "LogicOrvane" gives org.orvane.LogicOrvane.
    QString identifier = bundle.bundle.bundleIdentifier();
    if (identifier.isEmpty())
        identifier = QStringLiteral("org.orvane.") + edition_.appName;
    // Each edition keeps its own settings, at first a copy of those both editions once shared.
    platform::UserDefaults::setStandardDomain(identifier, platform::UserDefaults::sharedEditionsDomain);
    platform::SingleInstanceGuard guard(identifier);
    // A start handed over to the running instance ends here, before any window or driver is made.
    // A guard that cannot listen does not stop the program.
    switch (guard.claim()) {
    case platform::SingleInstanceGuard::Claim::handedOver:
        return 0;
    case platform::SingleInstanceGuard::Claim::failed:
        std::fprintf(stderr, "%s: cannot listen on %s; running without the single-instance guard\n",
                     qPrintable(edition_.appName), qPrintable(guard.socketPath()));
        break;
    case platform::SingleInstanceGuard::Claim::first:
        break;
    }

    platform::DarkPalette::install(app);
    platform::QtTranslations::install(app);
    app.setWindowIcon(bundleIcon(bundle));

    const QString shots = qEnvironmentVariable(shotsVariable);
    // All three are needed: a shots folder, the switch and an edition with a batch. Otherwise the
    // capture's confirmation stays with the user.
    const bool demoCapture = !shots.isEmpty() && DemoCapture::isRequested() && edition_.demoCapture;
    // Installed before anything reaches the shared services that keep the prompter (the
    // edition's driver among them).
    platform::QtPrompter qtPrompter;
    DemoCapturePrompter demoPrompter(qtPrompter);
    // The cast gives both branches the base type, so the result is a reference to one of the two
    // prompters.
    SharedInstance<platform::Prompter>::Scope prompterScope(demoCapture ? static_cast<platform::Prompter&>(demoPrompter)
                                                                        : qtPrompter);
    // makeDriver must be set: unlike the edition's other callbacks, it is called without a check.
    Orvane::configure(edition_.appName, edition_.makeDriver());
    QtScreenProvider screens;
    ToastController toasts(platform::MainQueue::shared(), platform::Clock::shared(), screens, &ToastPanel::make);
    // This scope, like the others here, comes after the object it shares and so ends before that
    // object is destroyed. Keep that order when adding one.
    SharedInstance<ToastController>::Scope toastScope(toasts);
    QtCaptureHostWindow captureHostWindow;
    SharedInstance<CaptureHostWindow>::Scope captureHostWindowScope(captureHostWindow);
    // The scan's and the stores' journal lines go to the insertion centre's journal.
    SharedInstance<Journal>::Scope journalScope(InsertionCenter::shared());
    // Every scan re-applies the saved UAD profile; showing a plug-in it hid is a correction.
    SharedInstance<UADProfileFollower>::Scope uadScope(UADAuthorizationStore::shared());

    connect(&guard, &platform::SingleInstanceGuard::quitRequested, &app, &QCoreApplication::quit);

    AppCoordinator coordinator(
        {.wheel = {.window = &FavoritesWheelWindow::make, .menu = &FavoritesWheelWindow::presentMenu},
         .quickPanelFactory = &QuickSearchView::makePanel});
    SharedInstance<AppCoordinator>::Scope coordinatorScope(coordinator);
    AppDelegate delegate(coordinator);
    OrvaneScenes scenes(coordinator, InsertionCenter::shared(), [] { QCoreApplication::quit(); });
    connect(&guard, &platform::SingleInstanceGuard::reopenRequested, &app, [&] {
        // Read before the delegate acts, because a window it opens would change the answer.
        const bool visible = WindowRegistry::hasVisibleWindows();
        delegate.applicationShouldHandleReopen(visible);
        if (visible)
            activateFrontWindow(scenes.windows());
    });

    MenuBarLabel menuBarExtra(coordinator, {.openWindow = scenes.windows().openWindowAction(),
                                            .showAbout = [&scenes] { scenes.showAboutPanel(); },
                                            .quit = [] { QCoreApplication::quit(); }});
    scenes.setMenuBarExtraFallback([&menuBarExtra](QMenuBar& bar) { menuBarExtra.attachFallback(bar); });
    if (edition_.commands)
        scenes.setEditionCommands(edition_.commands);
    menuBarExtra.show();

    // The capture and the tour are locals of run() rather than of the slot below, since their work
    // goes on over many turns of the loop.
    DemoCapture capture;
    DemoTour tour(InsertionCenter::shared(), coordinator.library(), PluginChainStore::shared(),
                  platform::MainQueue::shared());
    if (!shots.isEmpty()) {
        connect(
            &coordinator, &AppCoordinator::launchScanFinished, &app,
            [this, &scenes, &capture, &tour, &coordinator, shots, demoCapture] {
                // The stages are built from last to first, each copied into the one that runs
                // before it. They hold copies because timers and signals call them after this slot
                // has returned.
                const auto takeShots = [this, &scenes, shots] {
                    // The views refresh from the same change; give them a moment to paint.
                    QTimer::singleShot(500, &scenes, [this, &scenes, shots] {
                        if (edition_.writeShots)
                            edition_.writeShots(shots);
                        for (const QString& file : WindowShots::write(scenes, shots))
                            std::fprintf(stderr, "%s\n", qPrintable(file));
                        QCoreApplication::quit();
                    });
                };
                const auto captureThenShots = [this, &scenes, &capture, &coordinator, shots, demoCapture, takeShots] {
                    // The braces build a temporary that lives only for this call, so later
                    // callbacks must hold on to the shared service itself and not to these
                    // sources. The driver exists by now, as Orvane::configure() ran earlier.
                    if (demoCapture)
                        captureThroughDAW(scenes, capture,
                                          {coordinator.library(), ThumbnailStore::shared(),
                                           VisualCaptureService::shared(), *Orvane::driver()},
                                          coordinator.library(), edition_.demoCapture, shots, takeShots);
                    else
                        takeShots();
                };
                // The tour's insertions first, so that the capture and the pictures follow them.
                const auto tourThenCapture = [&tour, &scenes, captureThenShots] {
                    const QString file = qEnvironmentVariable(DemoTour::variable);
                    // No variable and an unusable file both lead straight to the capture. A file
                    // with an empty list still opens the log window, and its tour ends at once.
                    const auto steps = file.isEmpty() ? std::nullopt : DemoTour::read(file, InsertionCenter::shared());
                    if (!steps)
                        return captureThenShots();
                    // The journal follows the tour as it goes.
                    scenes.windows().open(OrvaneScenes::logWindowID);
                    tour.run(*steps, captureThenShots);
                };
                // An edition that sets awaitShots must call the function it is given, or the
                // pictures are not taken and the program does not quit by itself.
                if (edition_.awaitShots)
                    edition_.awaitShots(tourThenCapture);
                else
                    tourThenCapture();
            });
    }

    scenes.windows().open(AppCoordinator::libraryWindowID);
    // Comes after the launchScanFinished connection above, so that the end of the launch scan
    // cannot be missed.
    delegate.applicationDidFinishLaunching();
    emit launchFinished();

    const int status = app.exec();
    // Work still running past the grace period would come back to destroyed objects: leave now.
    // The matching threads, fed by the workers' scans, end after them.
    if (!platform::Worker::waitForAll(quitGrace) || !MatchThreads::finish(quitGrace)) {
        // _Exit runs no destructors and need not flush the C streams, so their pending output is
        // written out first.
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

} // namespace orvane
