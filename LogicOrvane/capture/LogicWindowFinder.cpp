/*
 * Picks Logic's plug-in window out of the windows on screen and photographs it. The window list is
 * narrowed by process, then by size and by the windows to pass over; what is left is judged
 * against the main window, known from its title or from the accessibility tree. The photograph,
 * the wait and the journal's report rest on that same classification, so they follow the same
 * rules. Scans and tree reads run on the calling thread, while the permission request and the
 * photograph go through the main queue.
 */
#include "LogicOrvane/capture/LogicWindowFinder.h"

#include "LogicOrvane/capture/LogicCaptureError.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "LogicOrvane/driver/Windows.h"
#include "OrvaneCore/capture/CaptureCancelled.h"
#include "OrvaneCore/model/CaptureError.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace orvane::logic {

namespace {

namespace ax = platform::ax;

// Looked for anywhere in a title, not only at its end.
const QString projectMark = QStringLiteral(".logicx");

bool isCandidate(const LogicWindow& window) {
    return window.frame.width() > LogicWindowFinder::minimumWidth &&
           window.frame.height() > LogicWindowFinder::minimumHeight;
}

double area(const QRectF& frame) {
    return frame.width() * frame.height();
}

// The largest by area of `windows` for which `keep` holds; the earlier of equal areas.
template <typename Keep> const LogicWindow* largest(const QList<LogicWindow>& windows, Keep keep) {
    // The result points into `windows`, so the list must outlive it; it is null when `keep` holds
    // for none.
    const LogicWindow* found = nullptr;
    for (const LogicWindow& window : windows) {
        if (keep(window) && (!found || area(window.frame) > area(found->frame)))
            found = &window;
    }
    return found;
}

// Each edge and each size is compared by itself, and strictly: a left of 103.9 matches one of 100,
// a left of 104 does not.
bool matches(const QRectF& a, const QRectF& b) {
    const double tolerance = LogicWindowFinder::frameTolerance;
    return std::abs(a.left() - b.left()) < tolerance && std::abs(a.top() - b.top()) < tolerance &&
           std::abs(a.width() - b.width()) < tolerance && std::abs(a.height() - b.height()) < tolerance;
}

// The window elements of Logic's application element; none when the answer is not a list of them.
std::optional<QList<AXNode>> windowsOf(const AXNode& application) {
    const auto value = application.attribute(QStringLiteral("AXWindows"));
    const ax::Value::List* list = value ? value->asList() : nullptr;
    if (!list)
        return std::nullopt;
    QList<AXNode> windows;
    for (const ax::Value& entry : *list) {
        const auto element = entry.asElement();
        // One entry that is not an element voids the whole answer, so a caller gets either the
        // full list or none.
        if (!element)
            return std::nullopt;
        windows.append(AXNode(*element));
    }
    return windows;
}

} // namespace

LogicWindowFinder::LogicWindowFinder(const platform::WindowList& list, LogicProcess logicProcess,
                                     platform::ax::Accessibility& accessibility, ScreenCapture& capture,
                                     ScreenCapturePermission& permission, platform::Clock& clock,
                                     platform::MainQueue& queue)
    : list_(list), logicProcess_(std::move(logicProcess)), accessibility_(accessibility), capture_(capture),
      permission_(permission), clock_(clock), queue_(queue) {}

QList<LogicWindow> LogicWindowFinder::logicWindows() const {
    const auto pid = logicProcess_();
    if (!pid)
        return {};
    QList<LogicWindow> windows;
    // The list's order is kept, because the classification takes the first window that fits.
    // Entries that cannot be parsed are skipped.
    for (const QVariantMap& info : list_.onScreenWindows()) {
        const auto entry = WindowEntry::parse(info);
        if (entry && entry->ownerPID == *pid)
            windows.append(LogicWindow::fromEntry(*entry));
    }
    return windows;
}

QList<LogicWindow> LogicWindowFinder::candidateLogicWindows(const QSet<quint32>& passOver) const {
    QList<LogicWindow> windows = logicWindows();
    windows.removeIf([&](const LogicWindow& window) { return !isCandidate(window) || passOver.contains(window.id); });
    return windows;
}

std::optional<AXNode> LogicWindowFinder::logicApplication() const {
    const auto pid = logicProcess_();
    if (!pid || !accessibility_.isProcessTrusted())
        return std::nullopt;
    const AXNode application(accessibility_.createApplication(qint32(*pid)));
    // Set before the element is handed out, so that the callers' first question to Logic already
    // runs under it.
    application.setMessagingTimeout(messagingTimeout);
    return application;
}

std::optional<LogicWindowFinder::TreeWindow> LogicWindowFinder::treeMainWindow() const {
    const auto application = logicApplication();
    if (!application)
        return std::nullopt;
    const auto value = application->attribute(QStringLiteral("AXMainWindow"));
    const auto element = value ? value->asElement() : std::nullopt;
    if (!element)
        return std::nullopt;
    const AXNode window(*element);
    const auto frame = window.frame();
    // Without a frame the window could not be matched to a listed one, so it counts as no answer.
    // A missing title becomes empty, which equals the title of an untitled window in the list.
    if (!frame)
        return std::nullopt;
    return TreeWindow{*frame, window.title().value_or(QString())};
}

// Works in two steps from its arguments alone: it first settles which candidate is the main
// window, then walks the candidates in order and stops at the first one acceptable as the
// plug-in's. Each one passed over on the way leaves its reason.
LogicWindowScan LogicWindowFinder::classifyLogicWindows(const QList<LogicWindow>& candidates,
                                                        const std::optional<TreeWindow>& treeMain,
                                                        const QString& pluginName) {
    LogicWindowScan scan;
    if (candidates.isEmpty())
        return scan;
    const auto isProject = [](const LogicWindow& window) { return window.title.contains(projectMark); };
    const auto isTitledMain = [](const LogicWindow& window) { return isMainWindowTitle(window.title); };
    // Title and frame must both agree, so a window of another title lying exactly over the main
    // one is not taken for it.
    const auto isTreeMain = [&treeMain](const LogicWindow& window) {
        return treeMain && window.title == treeMain->title && matches(window.frame, treeMain->frame);
    };
    const auto isMain = [&](const LogicWindow& window) {
        return isProject(window) || isTitledMain(window) || isTreeMain(window);
    };
    // The tree's main window comes first, then the largest with the project mark, then the largest
    // with a main window's title. Other windows that pass one of these tests are still ruled out
    // below, but only this one serves as the measure of size.
    const auto tree = std::find_if(candidates.cbegin(), candidates.cend(), isTreeMain);
    const LogicWindow* main = tree != candidates.cend() ? &*tree : largest(candidates, isProject);
    if (!main)
        main = largest(candidates, isTitledMain);
    const bool mainIsProject = main && isProject(*main);
    // A main window is left out even when its title equals the plug-in's name, so the project is
    // not photographed in the plug-in's place. Of several windows with that name, the first in
    // order is taken.
    const auto named = std::find_if(candidates.cbegin(), candidates.cend(), [&](const LogicWindow& window) {
        return !pluginName.isEmpty() && window.title == pluginName && !isMain(window);
    });

    for (const LogicWindow& window : candidates) {
        if (main && window.id == main->id) {
            scan.reasons.insert(window.id, QStringLiteral("fenêtre du projet"));
            continue;
        }
        if (isProject(window)) {
            scan.reasons.insert(window.id, QStringLiteral("autre fenêtre du projet (titre « .logicx »)"));
            continue;
        }
        if (isMain(window)) {
            scan.reasons.insert(window.id, QStringLiteral("autre fenêtre principale de Logic"));
            continue;
        }
        // Once a window bears the plug-in's name, the layer and size tests below are not reached:
        // it is taken whatever its size, and the others are passed over even when they lie in
        // front of it.
        if (named != candidates.cend()) {
            if (window.id == named->id) {
                scan.pluginWindow = window;
                return scan;
            }
            scan.reasons.insert(window.id, QStringLiteral("une autre fenêtre porte le nom du plugin"));
            continue;
        }
        // With no main window to compare with, an untitled project window could pass for a
        // plug-in's, so nothing is chosen.
        if (!main) {
            scan.reasons.insert(window.id, QStringLiteral("fenêtre principale de Logic non reconnue (ni par son "
                                                          "titre, ni par l'accessibilité)"));
            continue;
        }
        // One of these is enough to accept the window: a layer other than 0, a title, a main
        // window that bears the project mark, or a clearly smaller area. With an unmarked main
        // window of 1600×1000 the limit is 1,440,000: an untitled level-0 window of 1500×950
        // (1,425,000) is taken, one of 1500×980 (1,470,000) is not.
        if (window.layer != 0 || !window.title.isEmpty() || mainIsProject ||
            area(window.frame) < nearlyMainShare * area(main->frame)) {
            scan.pluginWindow = window;
            return scan;
        }
        scan.reasons.insert(window.id, QStringLiteral("niveau 0, sans titre, presque aussi grande que la fenêtre "
                                                      "principale"));
    }
    // Reached only when nothing was chosen; every candidate then has its reason.
    return scan;
}

// The list and the tree are two separate readings: a main window moved by 4 points or more between
// them no longer matches the tree's, and only its title can then tell it.
LogicWindowScan LogicWindowFinder::scanLogicWindows(const QSet<quint32>& passOver, const QString& pluginName) const {
    return classifyLogicWindows(candidateLogicWindows(passOver), treeMainWindow(), pluginName);
}

QStringList LogicWindowFinder::logicWindowReport(const QString& pluginName) const {
    const QList<LogicWindow> windows = logicWindows();
    if (windows.isEmpty())
        return {QStringLiteral("aucune fenêtre visible de Logic (Logic masqué, autre bureau ?)")};
    // Filtered from the list already read rather than read again, so each verdict is about a
    // window that has its line below. No window is passed over by number here.
    QList<LogicWindow> candidates = windows;
    candidates.removeIf([](const LogicWindow& window) { return !isCandidate(window); });
    const LogicWindowScan scan = classifyLogicWindows(candidates, treeMainWindow(), pluginName);

    QStringList lines;
    for (const LogicWindow& window : windows) {
        QString verdict;
        // Windows that are too small never reached the classification, so their verdict is worked
        // out here. A candidate without a reason comes after the retained one, where the
        // classification had stopped.
        if (scan.pluginWindow && scan.pluginWindow->id == window.id)
            verdict = QStringLiteral("RETENUE");
        else if (!isCandidate(window))
            verdict = QStringLiteral("ignorée : trop petite (minimum %1×%2)")
                          .arg(QString::number(minimumWidth), QString::number(minimumHeight));
        else
            verdict = QStringLiteral("ignorée : ") +
                      scan.reasons.value(window.id, QStringLiteral("une autre fenêtre est plus en avant"));
        lines << window.summary() + QStringLiteral(" — ") + verdict;
    }
    return lines;
}

// No value means the window could not be read in the tree; insets left at their defaults mean it
// was read and shows no header or footer to cut.
std::optional<ScreenCapture::Insets> LogicWindowFinder::pluginWindowInsets(const QRectF& frame) const {
    const auto application = logicApplication();
    if (!application)
        return std::nullopt;
    const auto windows = windowsOf(*application);
    if (!windows)
        return std::nullopt;
    std::optional<AXNode> matched;
    // The frame alone decides, and the first window that matches is kept; one without a frame
    // cannot match.
    for (const AXNode& window : *windows) {
        const auto windowFrame = window.frame();
        if (windowFrame && matches(*windowFrame, frame)) {
            matched = window;
            break;
        }
    }
    if (!matched)
        return std::nullopt;

    QList<QRectF> children;
    // The cap limits how long a window with very many children can take. A child without a frame
    // is dropped and counts neither as the view nor as a control.
    for (const AXNode& child : matched->children().mid(0, maximumChildren)) {
        if (const auto childFrame = child.frame())
            children.append(*childFrame);
    }
    ScreenCapture::Insets insets;
    if (children.isEmpty())
        return insets;
    // The largest child is the plug-in's own view.
    qsizetype view = 0;
    for (qsizetype index = 1; index < children.size(); ++index) {
        if (area(children[index]) > area(children[view]))
            view = index;
    }
    const double windowTop = frame.top();
    const double windowBottom = frame.bottom();
    double headerBottom = windowTop;
    double footerTop = windowBottom;
    // For a window from 100 to 700, 800 wide, a control from 110 to 130 lies in the header bands
    // (below 260 and 300) and gives a top inset of 30 + 4 = 34. A bar starting at 670 and 500 wide
    // lies past 640 and spans over 400, which gives a bottom inset of 30.
    for (qsizetype index = 0; index < children.size(); ++index) {
        const QRectF& child = children[index];
        if (index == view || !(child.height() > 0))
            continue;
        // Both limits start at the window's own edges and only move inwards, so a control lying
        // above the window changes nothing. A child that meets both tests counts as header.
        if (child.top() < windowTop + headerTopBand && child.bottom() < windowTop + headerBottomBand)
            headerBottom = std::max(headerBottom, child.bottom());
        else if (child.top() > windowBottom - footerBand && child.width() > frame.width() / 2)
            footerTop = std::min(footerTop, child.top());
    }
    // The margin is added only when a header control was found; otherwise the top of the picture
    // stays whole.
    if (headerBottom > windowTop)
        insets.top = headerBottom - windowTop + headerMargin;
    if (footerTop < windowBottom)
        insets.bottom = windowBottom - footerTop;
    return insets;
}

QImage LogicWindowFinder::captureLogicPluginWindow(const QSet<quint32>& passOver, const QString& pluginName) {
    // Asked before any window is looked for, so a missing permission is reported as such and not
    // as a missing window.
    if (!queue_.invoke([&] { return permission_.grantedOrAsk(); }))
        throw CaptureError(CaptureError::Case::permissionDenied);

    const auto window = scanLogicWindows(passOver, pluginName).pluginWindow;
    if (!window)
        throw LogicCaptureError::noLogicPluginWindow();
    // Read here, off the main thread: Logic may take its whole time-out to answer.
    const auto insets = pluginWindowInsets(window->frame);

    // An exception must not escape the main thread's work: it is carried back and thrown here.
    auto [image, error] = queue_.invoke([&]() -> std::pair<QImage, std::exception_ptr> {
        try {
            return {capture_.capture(window->id, insets), nullptr};
        } catch (const CaptureError& failure) {
            // The window was there at the scan but is gone for the photograph. The error is
            // replaced by one that carries the window's summary, which the capture service does
            // not have.
            if (failure.kind() == CaptureError::Case::windowNotFound)
                return {QImage(),
                        std::make_exception_ptr(LogicCaptureError::logicWindowNotCapturable(window->summary()))};
            return {QImage(), std::current_exception()};
        } catch (...) {
            return {QImage(), std::current_exception()};
        }
    });
    if (error)
        std::rethrow_exception(error);
    return image;
}

// Scans once before the first pause, so a window already open is returned at once, without a look
// at `cancel`.
std::optional<LogicWindow> LogicWindowFinder::waitForLogicPluginWindow(platform::Clock::Duration timeout,
                                                                       const platform::CancellationToken& cancel,
                                                                       const QSet<quint32>& passOver,
                                                                       const QString& pluginName) {
    // On the monotonic clock: setting the wall clock neither stretches nor ends the wait.
    const platform::Clock::TimePoint deadline = clock_.now() + timeout;
    std::optional<LogicWindow> window = scanLogicWindows(passOver, pluginName).pluginWindow;
    while (!window) {
        // A pause cut short means cancellation; it throws, so the caller can tell it from a
        // time-out, which returns none.
        if (!clock_.sleep(pollInterval, cancel))
            throw CaptureCancelled();
        // Read before the scan, so the last scan starts after the deadline and a window that
        // opened during the final pause is still found. With a time-out of one second and instant
        // scans, they fall at 0, 250, 500, 750 and 1000 ms.
        const bool last = clock_.now() >= deadline;
        window = scanLogicWindows(passOver, pluginName).pluginWindow;
        if (last)
            break;
    }
    return window;
}

} // namespace orvane::logic
