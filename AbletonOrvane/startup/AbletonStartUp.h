#pragma once
// The Live edition's own start-up duties, run once, half a second after the shell reports that
// launching finished: install or update OrvaneBridge (its alert may wait for the user), start the
// bridge monitor, then, when Live runs, clear the capture tracks an interrupted capture left.

#include "platform/MainQueue.h"
#include "platform/Workspace.h"

#include <QString>
#include <chrono>
#include <functional>

namespace orvane::live {

class AbletonStartUp {
public:
    struct Duties {
        std::function<void()> installRemoteScript;
        std::function<void()> startMonitor;
        // Receives the reason ("lancement de l'app"); started, not awaited.
        std::function<void(const QString&)> cleanUpLeftoverCaptureTracks;
    };

    static constexpr auto delay = std::chrono::milliseconds(500);

    AbletonStartUp(Duties duties, platform::MainQueue& queue = platform::MainQueue::shared(),
                   const platform::Workspace& workspace = platform::Workspace::shared());

    // Schedules the duties; later calls do nothing.
    void afterLaunch();

private:
    void runDuties();

    Duties duties_;
    platform::MainQueue& queue_;
    const platform::Workspace& workspace_;
    bool scheduled_ = false;
};

} // namespace orvane::live
