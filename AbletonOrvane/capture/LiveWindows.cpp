/*
 * Finds windows in the system's window list, tells which belong to Live or to one of its plug-ins,
 * and photographs one of them. Each search starts from visibleWindows and removes what fails the
 * tests on owner, size and title, keeping the list's order so that the first match is the
 * frontmost. liveWindowReport applies the same tests to explain in the journal why windows were
 * passed over. captureLiveWindow checks the permission, then takes the picture through
 * photographed, which moves the work to the main thread and brings its exceptions back to the
 * caller.
 */
#include "AbletonOrvane/capture/LiveWindows.h"

#include "AbletonOrvane/bridge/AbletonApp.h"
#include "AbletonOrvane/capture/LiveCaptureError.h"
#include "OrvaneCore/capture/CaptureCancelled.h"
#include "OrvaneCore/matching/FormatMatcher.h"
#include "OrvaneCore/model/CaptureError.h"

#include <exception>
#include <utility>

namespace orvane::live {

namespace {

// Both limits are strict: a window 150 points wide is refused whatever its height, and 151×101
// passes.
bool isLargeEnough(const LiveWindow& window) {
    return window.frame.width() > LiveWindows::minimumWidth && window.frame.height() > LiveWindows::minimumHeight;
}

// "device/track", as Live titles a plug-in's window; its main window's title names Live.
bool hasPluginTitle(const LiveWindow& window) {
    // An empty title fails the first test, so without the screen-recording permission no window
    // counts as a plug-in's. The second test rejects a main window whose own title happens to
    // contain a slash.
    return window.title.contains(QLatin1Char('/')) &&
           !window.title.contains(QLatin1String("Ableton Live"), Qt::CaseInsensitive);
}

bool isOnTrack(const LiveWindow& window, const QString& track) {
    // The slash is part of the comparison so that track "Audio 1" accepts "Synth A/Audio 1" but
    // not "Synth A/Bass Audio 1". Case counts.
    return window.title.endsWith(QLatin1Char('/') + track);
}

} // namespace

LiveWindows::LiveWindows(const platform::WindowList& list, const platform::Workspace& workspace, ScreenCapture& capture,
                         ScreenCapturePermission& permission, platform::Clock& clock, platform::MainQueue& queue)
    : list_(list), workspace_(workspace), capture_(capture), permission_(permission), clock_(clock), queue_(queue) {}

std::optional<qint64> LiveWindows::livePID() const {
    const auto live = AbletonApp::runningApplication(workspace_);
    return live ? std::optional<qint64>(live->processIdentifier()) : std::nullopt;
}

QList<LiveWindow> LiveWindows::visibleWindows() const {
    QList<LiveWindow> windows;
    // The list's order is kept, since the searches below take the first match as the frontmost.
    for (const QVariantMap& info : list_.onScreenWindows()) {
        if (auto window = LiveWindow::fromInfo(info))
            windows.append(std::move(*window));
    }
    return windows;
}

QList<LiveWindow> LiveWindows::liveWindows() const {
    const auto pid = livePID();
    if (!pid)
        return {};
    QList<LiveWindow> windows = visibleWindows();
    windows.removeIf([&](const LiveWindow& window) { return window.ownerPID != *pid; });
    return windows;
}

QList<LiveWindow> LiveWindows::livePluginWindows() const {
    QList<LiveWindow> windows = liveWindows();
    windows.removeIf([](const LiveWindow& window) { return !isLargeEnough(window) || !hasPluginTitle(window); });
    return windows;
}

std::optional<LiveWindow> LiveWindows::livePluginWindow(const QString&, const QString& track,
                                                        const QSet<quint32>& passOver) const {
    // A title "device/track" ends with "/track" too; Live may name the device otherwise than asked.
    QList<LiveWindow> candidates = visibleWindows();
    candidates.removeIf([&](const LiveWindow& window) {
        return passOver.contains(window.id) || !isLargeEnough(window) || !isOnTrack(window, track);
    });
    // The candidates include other processes because a plug-in's window may not belong to Live
    // itself. One owned by Live still wins, even when another process's window lies in front of
    // it.
    if (const auto pid = livePID()) {
        for (const LiveWindow& window : candidates) {
            if (window.ownerPID == *pid)
                return window;
        }
    }
    // Reached when Live is not running or owns none of the candidates: the frontmost one is taken,
    // whoever owns it.
    return candidates.isEmpty() ? std::nullopt : std::optional<LiveWindow>(candidates.first());
}

std::optional<LiveWindow> LiveWindows::livePluginWindow(const QStringList& names) const {
    QSet<QString> keys;
    for (const QString& name : names) {
        // A name whose key is empty is left out; kept, it would match any title whose device part
        // also reduces to an empty key.
        if (QString key = FormatMatcher::nameKey(name); !key.isEmpty())
            keys.insert(std::move(key));
    }
    for (const LiveWindow& window : livePluginWindows()) {
        // The last slash separates device from track, so a device name may hold slashes: "A/B
        // Comp/Audio 1" gives "A/B Comp". The view points into the window's title and must not
        // outlive it.
        const qsizetype slash = window.title.lastIndexOf(QLatin1Char('/'));
        const QStringView device = slash < 0 ? QStringView(window.title) : QStringView(window.title).first(slash);
        if (keys.contains(FormatMatcher::nameKey(device)))
            return window;
    }
    return std::nullopt;
}

QStringList LiveWindows::liveWindowReport(const std::optional<quint32>& chosen,
                                          const std::optional<QString>& track) const {
    const auto pid = livePID();
    const QList<LiveWindow> visible = visibleWindows();
    QStringList lines;
    for (const LiveWindow& window : visible) {
        if (!pid || window.ownerPID != *pid)
            continue;
        QString verdict;
        // The order of these tests decides the reason given. The chosen window comes first, and an
        // empty `chosen` equals no id. The empty title is tested before hasPluginTitle, which
        // would also refuse it and hide the hint about the permission.
        if (window.id == chosen)
            verdict = QStringLiteral("RETENUE");
        else if (!isLargeEnough(window))
            verdict = QStringLiteral("ignorée : trop petite");
        else if (window.title.isEmpty())
            verdict = QStringLiteral("ignorée : sans titre (autorisation Enregistrement de l'écran ?)");
        else if (!hasPluginTitle(window))
            verdict = QStringLiteral("ignorée : fenêtre principale ou autre (titre sans « appareil/piste »)");
        else if (track && !isOnTrack(window, *track))
            verdict = QStringLiteral("ignorée : plugin d'une autre piste");
        else
            verdict = QStringLiteral("fenêtre de plugin (une autre est plus en avant)");
        lines << window.summary() + QStringLiteral(" — ") + verdict;
    }
    // Added before the other processes are listed, so the line appears whenever Live itself shows
    // nothing, even if candidates from elsewhere follow.
    if (lines.isEmpty())
        lines << QStringLiteral("aucune fenêtre visible d'Ableton Live (Live masqué, autre bureau, ou fenêtres de "
                                "plugin masquées quand Live n'est pas au premier plan ?)");

    // Without a running Live, every visible window goes through this loop. Size is not tested
    // here.
    for (const LiveWindow& window : visible) {
        if (pid && window.ownerPID == *pid)
            continue;
        if (!hasPluginTitle(window))
            continue;
        // With a track, the title must end with it, whoever owns the window. Without one, the
        // owner's name must contain "Live", which keeps unrelated programs with a slash in their
        // titles out of the journal.
        if (track ? !isOnTrack(window, *track) : !window.ownerName.contains(QLatin1String("Live"), Qt::CaseInsensitive))
            continue;
        lines << QStringLiteral("hors du processus de Live : ") + window.summary() +
                     (window.id == chosen ? QStringLiteral(" — RETENUE") : QString());
    }
    return lines;
}

QImage LiveWindows::photographed(quint32 windowNumber, const std::optional<ScreenCapture::Insets>& insets) {
    // An exception must not escape the main thread's work: it is carried back and thrown here.
    auto [image, error] = queue_.invoke([&]() -> std::pair<QImage, std::exception_ptr> {
        try {
            return {capture_.capture(windowNumber, insets), nullptr};
        } catch (...) {
            return {QImage(), std::current_exception()};
        }
    });
    // Thrown again on the calling thread with its type intact, which lets captureLiveWindow tell a
    // CaptureError by its kind.
    if (error)
        std::rethrow_exception(error);
    return image;
}

QImage LiveWindows::captureLiveWindow(const LiveWindow& window, const platform::CancellationToken& cancel) {
    if (!queue_.invoke([&] { return permission_.grantedOrAsk(); }))
        throw CaptureError(CaptureError::Case::permissionDenied);

    const double titleBar = list_.titleBarHeight();
    std::optional<ScreenCapture::Insets> insets;
    // The title bar is cut when more than minimumHeight would remain. With a bar of 28 points, a
    // window 140 high is cropped to 112, while one 120 high is photographed whole.
    if (window.frame.height() > titleBar + minimumHeight)
        insets = ScreenCapture::Insets{.top = titleBar};

    try {
        QImage image = photographed(window.id, insets);
        if (!ScreenCapture::isBlank(image))
            return image;
        // A blank picture may come from a window that has not drawn yet, hence the pause before
        // the second try. A sleep that returns false was cut short by the token, and no second
        // picture is taken.
        if (!clock_.sleep(blankRetryDelay, cancel))
            throw CaptureCancelled();
        image = photographed(window.id, insets);
        if (ScreenCapture::isBlank(image))
            throw CaptureError(CaptureError::Case::blankCapture);
        return image;
    } catch (const CaptureError& error) {
        // A window that is gone is reported with its summary, so the user can tell which one it
        // was. Other kinds, blankCapture among them, go on unchanged.
        if (error.kind() == CaptureError::Case::windowNotFound)
            throw LiveCaptureError::windowNotCapturable(window.summary());
        throw;
    }
}

} // namespace orvane::live
