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
#include "OrvaneCore/insertion/AXNode.h"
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

    // A window of Logic as its accessibility tree gives it.
    struct TreeWindow {
        QRectF frame;
        QString title;
        bool operator==(const TreeWindow&) const = default;
    };

    LogicWindowFinder(const platform::WindowList& list, LogicProcess logicProcess,
                      platform::ax::Accessibility& accessibility, ScreenCapture& capture,
                      ScreenCapturePermission& permission, platform::Clock& clock, platform::MainQueue& queue);

    // Logic's windows front to back; empty when Logic does not run.
    QList<LogicWindow> logicWindows() const;
    // Those strictly larger than the minimum, in the same order, but for the windows of `passOver`.
    QList<LogicWindow> candidateLogicWindows(const QSet<quint32>& passOver = {}) const;
    // The window the application names as its main one; none without trust, Logic or an answer.
    std::optional<TreeWindow> treeMainWindow() const;
    // Logic's main windows are told by their titles (".logicx", "… - Pistes") or as the tree's
    // main window (`treeMain`), never by their size: a plug-in's window may be the largest. A
    // window titled `pluginName` is taken first; without it and without a main window known,
    // none is taken.
    static LogicWindowScan classifyLogicWindows(const QList<LogicWindow>& candidates,
                                                const std::optional<TreeWindow>& treeMain = std::nullopt,
                                                const QString& pluginName = {});
    // `pluginName`: the plug-in whose window is looked for; empty for any.
    LogicWindowScan scanLogicWindows(const QSet<quint32>& passOver = {}, const QString& pluginName = {}) const;
    // One line per window of Logic with its verdict, from one read of the list.
    QStringList logicWindowReport(const QString& pluginName = {}) const;

    // How much of the picture of the window at `frame` is Logic's own header and footer; none
    // without trust, without Logic, or when no window of Logic's tree lies at that frame.
    std::optional<ScreenCapture::Insets> pluginWindowInsets(const QRectF& frame) const;
    // Throws CaptureError permissionDenied (after asking for it), LogicCaptureError
    // noLogicPluginWindow or logicWindowNotCapturable, or what else the photograph throws.
    QImage captureLogicPluginWindow(const QSet<quint32>& passOver = {}, const QString& pluginName = {});
    // The plug-in window once it shows, polled every pollInterval; none once `timeout` has passed
    // on the monotonic clock, after one last scan. Throws CaptureCancelled when `cancel` fires.
    std::optional<LogicWindow> waitForLogicPluginWindow(platform::Clock::Duration timeout,
                                                        const platform::CancellationToken& cancel,
                                                        const QSet<quint32>& passOver = {},
                                                        const QString& pluginName = {});

private:
    // Logic's application element, its messaging time-out set; none without Logic or trust.
    std::optional<AXNode> logicApplication() const;

    const platform::WindowList& list_;
    LogicProcess logicProcess_;
    platform::ax::Accessibility& accessibility_;
    ScreenCapture& capture_;
    ScreenCapturePermission& permission_;
    platform::Clock& clock_;
    platform::MainQueue& queue_;
};

} // namespace orvane::logic
