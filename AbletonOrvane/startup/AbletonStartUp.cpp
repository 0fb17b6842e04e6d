/*
 * Delays the start-up duties on the main queue and runs them in a fixed order, at most once per
 * object. An empty duty is skipped.
 */
#include "AbletonOrvane/startup/AbletonStartUp.h"

#include "AbletonOrvane/bridge/AbletonApp.h"

namespace orvane::live {

AbletonStartUp::AbletonStartUp(Duties duties, platform::MainQueue& queue, const platform::Workspace& workspace)
    : duties_(std::move(duties)), queue_(queue), workspace_(workspace) {}

void AbletonStartUp::afterLaunch() {
    if (scheduled_)
        return;
    scheduled_ = true;
    // The callback holds `this`, so the object must outlive the delay.
    queue_.postDelayed(delay, [this] { runDuties(); });
}

void AbletonStartUp::runDuties() {
    if (duties_.installRemoteScript)
        duties_.installRemoteScript();
    if (duties_.startMonitor)
        duties_.startMonitor();
    if (duties_.cleanUpLeftoverCaptureTracks && AbletonApp::runningApplication(workspace_)) {
        // Copied so that the posted call does not depend on this object.
        const auto cleanUp = duties_.cleanUpLeftoverCaptureTracks;
        queue_.post([cleanUp] { cleanUp(QStringLiteral("lancement de l'app")); });
    }
}

} // namespace orvane::live
