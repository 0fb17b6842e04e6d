#pragma once
// What a batch capture inside Logic tells of each plug-in, from the run's thread: the capture's
// service counts and lists the outcome and the journal keeps its line, together on the main
// thread, so that the window never shows a count without its line.

#include "OrvaneCore/model/AudioPlugin.h"

#include <QString>

namespace orvane {
class Journal;
class ToastController;
class VisualCaptureService;
} // namespace orvane

namespace orvane::platform {
class MainQueue;
}

namespace orvane::logic {

class LogicVisualCapture;

class LogicCaptureReport {
public:
    LogicCaptureReport(VisualCaptureService& service, LogicVisualCapture& capture, Journal& journal,
                       ToastController& toasts, platform::MainQueue& queue);

    void started(const AudioPlugin& plugin);
    // The plug-in's turn is over, whatever it gave.
    void processed();
    void captured(const AudioPlugin& plugin, const QString& text);
    // Passed over without an insertion.
    void ignored(const AudioPlugin& plugin, const QString& reason);
    // A failure that ends the run.
    void stopped(const AudioPlugin& plugin, const QString& failure);
    // A built-in plug-in this version of Logic does not offer.
    void unavailable(const AudioPlugin& plugin, const QString& message);
    void failed(const AudioPlugin& plugin, const QString& message);
    // The running capture's toast, after its progress.
    void progress(const QString& text);

private:
    VisualCaptureService& service_;
    LogicVisualCapture& capture_;
    Journal& journal_;
    ToastController& toasts_;
    platform::MainQueue& queue_;
};

} // namespace orvane::logic
