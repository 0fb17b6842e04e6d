#pragma once
// Live's windows on screen: every visible window as a LiveWindow, Live's own, its plug-in
// windows, the window of a plug-in just loaded on a track or opened by the user, the journal's
// lines on what was seen, and the photograph of one window. Nothing is kept: every call reads the
// window list afresh. Any thread; the photographs themselves are taken on the main thread.

#include "AbletonOrvane/capture/LiveWindow.h"
#include "OrvaneCore/capture/ScreenCapture.h"
#include "OrvaneCore/capture/ScreenCapturePermission.h"
#include "platform/CancellationToken.h"
#include "platform/Clock.h"
#include "platform/MainQueue.h"
#include "platform/WindowList.h"
#include "platform/Workspace.h"

#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

namespace orvane::live {

class LiveWindows {
public:
    // A plug-in window is strictly larger than this, in points.
    static constexpr double minimumWidth = 150;
    static constexpr double minimumHeight = 100;
    // Before the second photograph of a blank picture.
    static constexpr platform::Clock::Duration blankRetryDelay = std::chrono::milliseconds(1500);

    LiveWindows(const platform::WindowList& list, const platform::Workspace& workspace, ScreenCapture& capture,
                ScreenCapturePermission& permission, platform::Clock& clock, platform::MainQueue& queue);

    // Front to back; unreadable entries left out.
    QList<LiveWindow> visibleWindows() const;
    // The visible windows of the running Live; empty when Live does not run.
    QList<LiveWindow> liveWindows() const;
    // Live's windows large enough whose title reads "device/track".
    QList<LiveWindow> livePluginWindows() const;
    // The frontmost window large enough whose title ends with "/" + track, Live's own before any
    // other process's; the windows of `passOver` are not considered.
    std::optional<LiveWindow> livePluginWindow(const QString& device, const QString& track,
                                               const QSet<quint32>& passOver = {}) const;
    // The first of Live's plug-in windows whose device part has the name key of one of `names`.
    std::optional<LiveWindow> livePluginWindow(const QStringList& names) const;
    // One line per window of Live with its verdict, then the candidates of other processes.
    QStringList liveWindowReport(const std::optional<quint32>& chosen, const std::optional<QString>& track) const;

    // Without its title bar when the window is tall enough; a blank picture is taken once more
    // after blankRetryDelay. Throws CaptureError (permissionDenied after asking for it,
    // blankCapture), LiveCaptureError windowNotCapturable, or CaptureCancelled when `cancel` fires
    // during the wait.
    QImage captureLiveWindow(const LiveWindow& window, const platform::CancellationToken& cancel);
    // One photograph taken on the main thread, any thread waiting; throws as ScreenCapture does.
    QImage photographed(quint32 windowNumber, const std::optional<ScreenCapture::Insets>& insets = std::nullopt);
    ScreenCapturePermission& permission() const { return permission_; }

private:
    std::optional<qint64> livePID() const;

    const platform::WindowList& list_;
    const platform::Workspace& workspace_;
    ScreenCapture& capture_;
    ScreenCapturePermission& permission_;
    platform::Clock& clock_;
    platform::MainQueue& queue_;
};

} // namespace orvane::live
