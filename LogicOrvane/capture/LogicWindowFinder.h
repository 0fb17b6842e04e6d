#pragma once
// Logic Pro's windows on screen: the listing, the choice of the plug-in window among them, the
// journal's lines on what was seen, the crop of Logic's own controls read from its accessibility
// tree, the photograph and the wait for the window. Keeps nothing: every call reads the window
// list and the tree afresh. Blocking code for a worker or a capture run's thread; the photograph
// itself is taken on the main thread. The capture of one plug-in and of an open window use it.

#include "LogicOrvane/capture/LogicWindow.h"
#include "LogicOrvane/capture/LogicWindowScan.h"
#include "OrvaneCore/capture/ScreenCapture.h"
#include "OrvaneCore/capture/ScreenCapturePermission.h"
#include "platform/CancellationToken.h"
#include "platform/Clock.h"
#include "platform/MainQueue.h"
#include "platform/WindowList.h"
#include "platform/ax/Accessibility.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSet>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

namespace orvane::logic {

class LogicWindowFinder {
public:
    // The process of the running Logic; none when Logic does not run.
    using LogicProcess = std::function<std::optional<qint64>()>;

    // A candidate is strictly larger than this, in points.
    static constexpr double minimumWidth = 150;
    static constexpr double minimumHeight = 100;
    // From this share of the main window's area, an untitled level-0 window is a second main window.
    static constexpr double nearlyMainShare = 0.9;
    // Accessibility frames match the window's within less than this, in points.
    static constexpr double frameTolerance = 4;
    // Logic's header controls start within this of the window's top and end within the second.
    static constexpr double headerTopBand = 160;
    static constexpr double headerBottomBand = 200;
    // Its footer controls start within this of the window's bottom and span over half its width.
    static constexpr double footerBand = 60;
    static constexpr double headerMargin = 4;
    static constexpr float messagingTimeout = 1.0f;
    // Children of a window read for the insets, at most.
    static constexpr int maximumChildren = 200;
    static constexpr platform::Clock::Duration pollInterval = std::chrono::milliseconds(250);

    LogicWindowFinder(const platform::WindowList& list, LogicProcess logicProcess,
                      platform::ax::Accessibility& accessibility, ScreenCapture& capture,
                      ScreenCapturePermission& permission, platform::Clock& clock, platform::MainQueue& queue);

    // Logic's windows front to back; empty when Logic does not run.
    QList<LogicWindow> logicWindows() const;
    // Those strictly larger than the minimum, in the same order, but for the windows of `passOver`.
    QList<LogicWindow> candidateLogicWindows(const QSet<quint32>& passOver = {}) const;
    static LogicWindowScan classifyLogicWindows(const QList<LogicWindow>& candidates);
    LogicWindowScan scanLogicWindows(const QSet<quint32>& passOver = {}) const;
    // One line per window of Logic with its verdict, from one read of the list.
    QStringList logicWindowReport() const;

    // How much of the picture of the window at `frame` is Logic's own header and footer; none
    // without trust, without Logic, or when no window of Logic's tree lies at that frame.
    std::optional<ScreenCapture::Insets> pluginWindowInsets(const QRectF& frame) const;
    // Throws CaptureError permissionDenied (after asking for it), LogicCaptureError
    // noLogicPluginWindow or logicWindowNotCapturable, or what else the photograph throws.
    QImage captureLogicPluginWindow(const QSet<quint32>& passOver = {});
    // The plug-in window once it shows, polled every pollInterval; none once `timeout` has passed
    // on the monotonic clock, after one last scan. Throws CaptureCancelled when `cancel` fires.
    std::optional<LogicWindow> waitForLogicPluginWindow(platform::Clock::Duration timeout,
                                                        const platform::CancellationToken& cancel,
                                                        const QSet<quint32>& passOver = {});

private:
    const platform::WindowList& list_;
    LogicProcess logicProcess_;
    platform::ax::Accessibility& accessibility_;
    ScreenCapture& capture_;
    ScreenCapturePermission& permission_;
    platform::Clock& clock_;
    platform::MainQueue& queue_;
};

} // namespace orvane::logic
