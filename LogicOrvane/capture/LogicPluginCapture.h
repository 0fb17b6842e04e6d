#pragma once
// One plug-in photographed inside Logic: inserted on the test track, its window awaited (opened
// with the slot's « open » button when Logic does not open it), given time to draw, photographed
// and stored as the plug-in's picture, Logic's plug-in windows closed before and after. Blocking
// code for the batch run's thread; its journal lines and toast go to the main thread.

#include "OrvaneCore/model/AudioPlugin.h"
#include "OrvaneCore/model/LogLevel.h"
#include "platform/CancellationToken.h"
#include "platform/Clock.h"
#include "platform/MainQueue.h"

#include <QString>
#include <chrono>

namespace orvane {
class Journal;
class ThumbnailStore;
class ToastController;
class VisualCaptureService;
} // namespace orvane

namespace orvane::logic {

class LogicCaptureSession;
class LogicWindowFinder;

class LogicPluginCapture {
public:
    static constexpr platform::Clock::Duration windowWait = std::chrono::seconds(10);
    static constexpr platform::Clock::Duration minimumSettle = std::chrono::milliseconds(800);
    static constexpr platform::Clock::Duration blankRetry = std::chrono::milliseconds(1500);

    struct Collaborators {
        LogicCaptureSession& session;
        LogicWindowFinder& windows;
        ThumbnailStore& thumbnails;
        // The settle delay and the progress caption, read on the main thread.
        const VisualCaptureService& service;
        Journal& journal;
        ToastController& toasts;
        platform::MainQueue& queue;
        platform::Clock& clock;
    };

    explicit LogicPluginCapture(Collaborators collaborators);

    // The result text "Captured OK (…)". The test track must be selected. Throws CaptureError
    // invalidComponent, permissionDenied or blankCapture, InsertionError (noMainWindow when Logic
    // does not run), LogicCaptureError, the store's errors, and CaptureCancelled on a stop.
    QString captureInLogic(const AudioPlugin& plugin, const platform::CancellationToken& cancel);

private:
    void log(LogLevel level, const QString& message) const;

    Collaborators tools_;
};

} // namespace orvane::logic
