// The program's one Logic capture, put together at the edition's root: the program's services,
// the windows on screen and the library's plug-ins.

#include "LogicOrvane/capture/LogicCaptureRun.h"
#include "LogicOrvane/capture/LogicVisualCapture.h"
#include "LogicOrvane/capture/LogicWindowFinder.h"
#include "LogicOrvane/driver/LogicApp.h"
#include "LogicOrvane/driver/LogicNativeCatalog.h"
#include "OrvaneCore/capture/ScreenCapture.h"
#include "OrvaneCore/capture/ScreenCapturePermission.h"
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/shell/AppCoordinator.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "platform/Clock.h"
#include "platform/WindowList.h"
#include "platform/ax/Accessibility.h"

namespace orvane::logic {

// Joins the process-wide services into a capture that the caller owns. The static helpers are made
// by the first call and used again by any later one.
std::unique_ptr<LogicVisualCapture> LogicVisualCapture::makeShared() {
    const platform::Workspace& workspace = platform::Workspace::shared();
    platform::MainQueue& queue = platform::MainQueue::shared();
    // Process-long and never destroyed: an open-window capture may outlive the last event loop.
    static auto* screen = new ScreenCapture(platform::ScreenCapture::shared());
    static auto* permission =
        new ScreenCapturePermission(platform::ScreenCapture::shared(), platform::Workspace::shared());
    // Built after screen and permission because it takes both by reference. The lambda's reference
    // to workspace names the shared instance, not a local object, so it stays valid after this
    // function returns.
    static auto* windows = new LogicWindowFinder(
        platform::WindowList::shared(),
        [&workspace]() -> std::optional<qint64> {
            // Logic is looked up at each call, so one that was quit and reopened is found under
            // its new process identifier; no value means it is not running.
            const auto logic = LogicApp::runningApplication(workspace);
            return logic ? std::optional<qint64>(logic->processIdentifier()) : std::nullopt;
        },
        platform::ax::Accessibility::shared(), *screen, *permission, platform::Clock::shared(), queue);
    // Also never deleted, so the reference in the collaborators holds however long the capture
    // lives.
    static const auto* marks = new LogicNativeCatalog(workspace, platform::UserDefaults::standard());
    // The plug-in list and the runner are passed as callables: AppCoordinator and LogicCaptureRun
    // are reached when these are called, not during this construction.
    return std::make_unique<LogicVisualCapture>(Collaborators{
        .service = VisualCaptureService::shared(),
        .thumbnails = ThumbnailStore::shared(),
        .journal = InsertionCenter::shared(),
        .marks = *marks,
        .defaults = platform::UserDefaults::standard(),
        .windows = *windows,
        .permission = *permission,
        .libraryPlugins = [] { return AppCoordinator::shared().library().plugins(); },
        .workspace = workspace,
        .queue = queue,
        .runner = [](const QList<AudioPlugin>& plugins) { LogicCaptureRun::shared().runBatch(plugins); },
    });
}

} // namespace orvane::logic
