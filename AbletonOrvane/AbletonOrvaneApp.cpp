/*
 * Describes the Live edition to the shared program and runs it. The driver is made by a factory
 * whose callbacks lead back to the coordinator's library, and the helpers here find it again
 * through Orvane::driver(), so they need it installed first. The driver, the readiness probe and
 * the monitor take their bridge settings from one function and so address the same port with the
 * same token. Start-up duties wait for the program's launch signal, which also arranges for the
 * capture to be stopped at quit.
 */
#include "AbletonOrvane/AbletonOrvaneApp.h"

#include "AbletonOrvane/AbletonDAWDriver.h"
#include "AbletonOrvane/bridge/AbletonApp.h"
#include "AbletonOrvane/bridge/AbletonUserLibrary.h"
#include "AbletonOrvane/bridge/BridgeMonitor.h"
#include "AbletonOrvane/bridge/BridgeRequest.h"
#include "AbletonOrvane/bridge/BridgeToken.h"
#include "AbletonOrvane/bridge/RemoteScriptInstaller.h"
#include "AbletonOrvane/capture/LiveDeviceFrame.h"
#include "AbletonOrvane/capture/LiveVisualCapture.h"
#include "AbletonOrvane/capture/LiveWindows.h"
#include "AbletonOrvane/startup/AbletonStartUp.h"
#include "OrvaneCore/capture/ScreenCapture.h"
#include "OrvaneCore/capture/ScreenCapturePermission.h"
#include "OrvaneCore/insertion/DAWWarningCenter.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/shell/AppCoordinator.h"
#include "platform/Clock.h"
#include "platform/MainBundle.h"
#include "platform/MainQueue.h"
#include "platform/ScreenCapture.h"
#include "platform/ScreenCaptureError.h"
#include "platform/WindowList.h"
#include "platform/Worker.h"
#include "platform/Workspace.h"
#include "platform/ui/ProgramStart.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

namespace orvane::live {

namespace {

// 9871 unless ORVANE_BRIDGE_PORT names another (tests, the demo).
quint16 bridgePort() {
    bool ok = false;
    const int port = qEnvironmentVariableIntValue("ORVANE_BRIDGE_PORT", &ok);
    // An unset or non-numeric variable leaves ok false and gives the default, as does a number out
    // of range. The test must precede the cast: 70000 would otherwise wrap to 4464.
    return ok && port > 0 && port < 65536 ? quint16(port) : BridgeClient::defaultPort;
}

BridgeClient::Environment clientEnvironment() {
    BridgeClient::Environment environment;
    environment.port = bridgePort();
    // The token beside the installed script, wherever the User Library is found at that moment.
    environment.token = []() -> std::optional<QString> {
        // Looked up when the token is asked for, not when the environment is built, so a script
        // installed later in the run is still found. Without a User Library there is no token.
        const auto location = AbletonUserLibrary::location();
        if (location.kind != AbletonUserLibrary::Location::Kind::found)
            return std::nullopt;
        return BridgeToken::read(
            QDir(RemoteScriptInstaller::scriptFolder(location.path)).filePath(BridgeToken::fileName()));
    };
    return environment;
}

// Null when the installed driver is of another type. liveListsReadSince() takes that as "not
// read", while liveCapture() needs a driver to be there.
std::shared_ptr<AbletonDAWDriver> liveDriver() {
    return std::dynamic_pointer_cast<AbletonDAWDriver>(Orvane::driver());
}

// The program's capture inside Live, made by the edition's driver.
LiveVisualCapture& liveCapture() {
    return liveDriver()->capture();
}

// Whether Live's plug-in list (read with its device list) was read since `start`.
bool liveListsReadSince(const QDateTime& start) {
    const auto driver = liveDriver();
    const auto list = driver ? driver->source().cachedList() : std::nullopt;
    // A list dated exactly at the start counts as read; no driver or no cached list counts as not
    // read.
    return list && list->date >= start;
}

// The pictures show Live's lists: once Live runs and OrvaneBridge answers, the lists are read
// (unless the launch read them already); then `ready` waits for the library to stay idle 1.5 s,
// past the rescan a changed device list starts a second after the read. Without Live for a
// minute, the pictures show what there is.
void awaitLiveLists(std::function<void()> ready) {
    // Held jointly by the timer's slot and the ping's completion, so it lasts until the later of
    // the two is done.
    struct State {
        // Keeps a single ping in flight, since a tick may come while the last one is still
        // waiting.
        bool probing = false;
        bool read = false;
        QElapsedTimer waited;
        // Invalid until the first tick that finds the lists read or the minute over; from then on
        // it measures the quiet time.
        QElapsedTimer idle;
    };
    auto state = std::make_shared<State>();
    state->waited.start();
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, timer, [timer, state, ready = std::move(ready)] {
        PluginLibrary& library = AppCoordinator::shared().library();
        const bool busy = library.isScanning() || library.isRefreshingExternal();
        // Once true it stays true, so the cached list is not looked up again on later ticks.
        state->read = state->read || liveListsReadSince(BridgeClient::appStartDate());
        if (state->read || state->waited.elapsed() > 60'000) {
            // Each busy tick restarts the count. If the library is last seen busy at 3.0 s,
            // `ready` runs on the first tick at or after 4.5 s, provided no tick in between finds
            // it busy.
            if (busy || !state->idle.isValid())
                state->idle.start();
            else if (state->idle.elapsed() >= 1'500) {
                timer->stop();
                // Deletion is deferred because this code runs inside the timer's own slot: the
                // lambda, and `ready` with it, must survive the call below.
                timer->deleteLater();
                ready();
            }
            return;
        }
        // A ping is worth sending only when none is out, the library is idle and Live runs;
        // otherwise the next tick looks again.
        if (state->probing || busy || !AbletonApp::runningApplication())
            return;
        state->probing = true;
        // The ping blocks until it is answered or times out, so it runs on a worker with a client
        // of its own.
        platform::Worker::run(
            timer,
            [] {
                BridgeClient(clientEnvironment()).send(BridgeRequest::ping(), BridgeMonitor::probeTimeout);
                return true;
            },
            [state](const platform::WorkOutcome<bool>& answered) {
                state->probing = false;
                // A failed ping only clears the flag, and a later tick tries again. After a
                // success the refresh is started, and its effect is noticed through the list's
                // date; if no new list appears, the pings resume once the library is idle, until
                // the minute is over.
                if (answered.isSuccess())
                    AppCoordinator::shared().library().refreshExternalPlugins(false);
            });
    });
    timer->start(250);
}

// Beside the edition's pictures, Live's main window as it then is (live.png), found as the capture
// finds it and photographed like any other program's window.
void writeLivePicture(const QString& folder, const platform::WindowList& list, platform::ScreenCapture& capture) {
    // The wrappers serve only to find the window; the picture itself is taken with the plain
    // capture.
    ScreenCapture cropping(capture);
    ScreenCapturePermission permission(capture);
    const LiveWindows windows(list, platform::Workspace::shared(), cropping, permission, platform::Clock::shared(),
                              platform::MainQueue::shared());
    const auto window = LiveDeviceFrame::mainWindow(windows);
    if (!window)
        return;
    try {
        const auto picture = capture.grab(window->id);
        const QString file = QDir(folder).filePath(QStringLiteral("live.png"));
        // The path is printed only when the grab gave a picture, the folder exists or could be
        // made, and the file was written.
        if (picture && QDir().mkpath(folder) && picture->image.save(file))
            std::fprintf(stderr, "%s\n", qPrintable(file));
    } catch (const platform::ScreenCaptureError& error) {
        std::fprintf(stderr, "live.png : %s\n", qPrintable(error.description()));
    }
}

// The demo's batch: the first items of the one the capture sheet's button would start.
constexpr qsizetype demoBatchSize = 8;

} // namespace

EditionProgram::Edition AbletonOrvaneApp::edition() {
    // The callbacks reach the coordinator when they are called, not when the driver is made, so
    // the factory does not depend on the library being ready.
    return {.appName = appName, .makeDriver = [] {
                AbletonDAWDriver::Environment environment;
                environment.client = clientEnvironment();
                environment.resources = platform::MainBundle::shared().resourcesPath;
                environment.reloadLibrary = [] { AppCoordinator::shared().library().loadCachedExternalPlugins(); };
                environment.rescanLibrary = [] { AppCoordinator::shared().library().scan(); };
                environment.libraryPlugins = [] { return AppCoordinator::shared().library().plugins(); };
                return std::make_shared<AbletonDAWDriver>(environment);
            }};
}

int AbletonOrvaneApp::run(int& argc, char** argv) {
    platform::ProgramStart start(
        {.name = appName,
         .description = QStringLiteral("Parcourt les plugins installés et les insère dans Ableton Live."),
         .desktopFileName = QStringLiteral("org.orvane.") + appName});
    // A status means the command line has been dealt with: the process ends here, before the
    // driver, the monitor or the start-up duties exist.
    if (const std::optional<int> status = start.answer(argc, argv))
        return *status;
    BridgeClient::appStartDate();
    EditionProgram::Edition live = edition();
    live.awaitShots = &awaitLiveLists;
    // Hands the demo at most the first 8 items of the sheet rather than its whole batch.
    live.demoCapture = [](const CaptureSheetContent& sheet) {
        return std::optional(DemoCapture::leadingItems(sheet, demoBatchSize));
    };
    live.writeShots = [](const QString& folder) {
        writeLivePicture(folder, platform::WindowList::shared(), platform::ScreenCapture::shared());
    };
    EditionProgram program(std::move(live));

    // Empty until the start-up duties fill it. It is declared after the program and so destroyed
    // before it, and it stays in this frame for as long as program.run() lasts, which keeps the
    // references in the lambdas valid.
    std::optional<BridgeMonitor> monitor;
    AbletonStartUp startUp({
        .installRemoteScript =
            [] { RemoteScriptInstaller(platform::MainBundle::shared().resourcesPath).installRemoteScriptIfNeeded(); },
        .startMonitor =
            [&monitor] {
                monitor.emplace(
                    BridgeClient(clientEnvironment()), DAWWarningCenter::shared(),
                    [](LogLevel level, const QString& message) { InsertionCenter::shared().log(level, message); },
                    BridgeClient::appStartDate());
                monitor->start();
            },
        .cleanUpLeftoverCaptureTracks =
            [](const QString& reason) { liveCapture().cleanUpLeftoverCaptureTracks(reason); },
    });
    // The quit handler is connected only once the launch has finished. liveCapture() makes the
    // capture on first use, so a launch that never completes does not create one just to stop it.
    QObject::connect(&program, &EditionProgram::launchFinished, &program, [&startUp] {
        startUp.afterLaunch();
        // A Live batch must not outlive the program's last event loop.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] {
            // Handles pending events for up to 20 ms per call, so that queued work can still
            // advance while the capture is being stopped.
            liveCapture().stopAtQuit([] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); });
        });
    });
    return program.run(argc, argv);
}

} // namespace orvane::live
