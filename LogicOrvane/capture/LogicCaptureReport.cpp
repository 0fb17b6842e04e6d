/*
 * Turns the outcome of each plug-in's turn into one block on the main queue, which changes the
 * service's counts and result list and, except in stopped(), writes the journal line. The blocks
 * capture their arguments by reference, so they rely on invoke() running them before it returns.
 * The third count is the turns taken: captured(), failed() and unavailable() leave it to
 * processed(), while ignored() and stopped() add it themselves.
 */
#include "LogicOrvane/capture/LogicCaptureReport.h"

#include "LogicOrvane/capture/LogicVisualCapture.h"
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/model/Journal.h"
#include "OrvaneCore/services/ToastController.h"
#include "platform/MainQueue.h"

namespace orvane::logic {

LogicCaptureReport::LogicCaptureReport(VisualCaptureService& service, LogicVisualCapture& capture, Journal& journal,
                                       ToastController& toasts, platform::MainQueue& queue)
    : service_(service), capture_(capture), journal_(journal), toasts_(toasts), queue_(queue) {}

void LogicCaptureReport::started(const AudioPlugin& plugin) {
    queue_.invoke([&] { service_.setCurrentName(plugin.name); });
}

void LogicCaptureReport::processed() {
    queue_.invoke([&] { service_.addCounts(0, 0, 1); });
}

void LogicCaptureReport::captured(const AudioPlugin& plugin, const QString& text) {
    queue_.invoke([&] {
        service_.addCounts(1, 0, 0);
        service_.clearMarks(plugin);
        service_.appendResult(plugin.name, true, text);
        journal_.log(LogLevel::success, plugin.name + QStringLiteral(" : ") + text);
    });
}

// Counts the turn as well, so a call to processed() for the same plug-in would count it twice.
void LogicCaptureReport::ignored(const AudioPlugin& plugin, const QString& reason) {
    queue_.invoke([&] {
        service_.addCounts(0, 0, 1);
        service_.appendResult(plugin.name, false, QStringLiteral("ignoré : ") + reason);
        journal_.log(LogLevel::warning, plugin.name + QStringLiteral(" : ignoré (") + reason + QStringLiteral(")."));
    });
}

// Adds the failure and the turn together; the failure goes to the result list and not to the
// journal.
void LogicCaptureReport::stopped(const AudioPlugin& plugin, const QString& failure) {
    queue_.invoke([&] {
        service_.addCounts(0, 1, 1);
        service_.appendResult(plugin.name, false, QStringLiteral("insertion impossible : ") + failure);
    });
}

// Counts as a failure, but is journalled as a warning where failed() writes an error. The turn is
// left to processed().
void LogicCaptureReport::unavailable(const AudioPlugin& plugin, const QString& message) {
    queue_.invoke([&] {
        service_.addCounts(0, 1, 0);
        capture_.markNativeUnavailable(plugin.componentKey());
        service_.appendResult(plugin.name, false, message);
        journal_.log(LogLevel::warning, plugin.name + QStringLiteral(" : ") + message + QLatin1Char('.'));
    });
}

void LogicCaptureReport::failed(const AudioPlugin& plugin, const QString& message) {
    queue_.invoke([&] {
        service_.addCounts(0, 1, 0);
        service_.appendResult(plugin.name, false, message);
        journal_.log(LogLevel::error, plugin.name + QStringLiteral(" : ") + message);
    });
}

void LogicCaptureReport::progress(const QString& text) {
    queue_.invoke([&] { toasts_.show(ToastStyle::running, service_.progressText() + text); });
}

} // namespace orvane::logic
