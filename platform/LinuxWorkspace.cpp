/*
 * Finds and starts application bundles, and follows the running ones by comparing successive scans
 * of /proc. A process keeps the same object from scan to scan, which lets poll() tell starts and
 * ends by comparing pointers. Connecting to or disconnecting from the signals queues
 * updateObservation(), which runs the timer only while a launch or termination signal has a
 * listener. The mutex guards the known processes; the last snapshot needs no lock, because only
 * updateObservation() and poll() touch it, both on the workspace's thread.
 */
#include "platform/LinuxWorkspace.h"

#include "platform/Bundle.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMetaMethod>
#include <QProcess>

#include <algorithm>

namespace orvane::platform {

namespace {

// Folders below an Applications folder that the registry still looks into.
constexpr int maxRegistryDepth = 6;

// Appends the matching bundles under a folder, in name order at each level. The root is depth 0,
// so folders down to six levels below it are listed.
void collectBundles(const QString& folder, const QString& bundleIdentifier, int depth, QStringList& found) {
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::LocaleAware);
    for (const QFileInfo& entry : entries) {
        const QString path = entry.absoluteFilePath();
        // A bundle is not searched for further bundles inside it. A linked bundle is still read,
        // but other linked folders are not entered, as a link to a parent would lead round in
        // circles.
        if (entry.suffix() == QLatin1String("app")) {
            const auto bundle = Bundle::read(path);
            if (bundle && bundle->bundleIdentifier() == bundleIdentifier)
                found.append(path);
        } else if (depth < maxRegistryDepth && !entry.isSymLink()) {
            collectBundles(path, bundleIdentifier, depth + 1, found);
        }
    }
}

QList<qint64> processIdentifiers() {
    QList<qint64> pids;
    const QStringList names = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        bool ok = false;
        const qint64 pid = name.toLongLong(&ok);
        // Entries such as "self" do not parse as numbers and drop out.
        if (ok && pid > 0)
            pids.append(pid);
    }
    // The folder lists names as text, with "10" before "9"; sorting the numbers gives ascending
    // pids.
    std::sort(pids.begin(), pids.end());
    return pids;
}

} // namespace

LinuxWorkspace::LinuxWorkspace(const AppPaths& paths, std::chrono::milliseconds pollInterval)
    : roots_{paths.system(QStringLiteral("/Applications")), paths.inHome(QStringLiteral("Applications"))},
      pollTimer_(this) {
    // Only the interval is set here; updateObservation() starts the timer once someone listens.
    pollTimer_.setInterval(pollInterval);
    connect(&pollTimer_, &QTimer::timeout, this, &LinuxWorkspace::poll);
    // The shared workspace outlives the application object; its timer must not.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &pollTimer_, &QTimer::stop);
}

Workspace::Applications LinuxWorkspace::runningApplications() const {
    Applications running;
    // Held for the whole scan, so that two callers cannot each make an object for the same new
    // process.
    std::lock_guard lock(mutex_);
    QHash<qint64, std::shared_ptr<LinuxRunningApplication>> current;
    for (const qint64 pid : processIdentifiers()) {
        std::shared_ptr<LinuxRunningApplication> application = known_.value(pid);
        // A different start time means that the pid now belongs to another process. A process that
        // is gone has no start time, which also differs and leads to a new inspection.
        if (!application || LinuxRunningApplication::startTimeOf(pid) != application->startTime())
            application = LinuxRunningApplication::inspect(pid);
        if (!application)
            continue;
        current.insert(pid, application);
        running.push_back(application);
    }
    // Replacing the table instead of adding to it forgets the processes that have ended.
    known_ = std::move(current);
    return running;
}

QStringList LinuxWorkspace::applicationPaths(const QString& bundleIdentifier) const {
    QStringList found;
    if (bundleIdentifier.isEmpty())
        return found;
    // Bundles under the system root come before those in the home folder.
    for (const QString& root : roots_)
        collectBundles(root, bundleIdentifier, 0, found);
    return found;
}

std::optional<WorkspaceError> LinuxWorkspace::openApplication(const QString& bundlePath, bool activates) {
    // A new window comes to the front as the window manager decides; `activates` cannot be enforced here.
    Q_UNUSED(activates);
    const auto bundle = Bundle::read(bundlePath);
    if (!bundle)
        return WorkspaceError{WorkspaceError::Kind::notAnApplication, bundlePath};
    // Checked before launching so that a missing or non-executable program is reported as
    // noExecutable, not as a failed launch.
    const QFileInfo executable(bundle->executablePath());
    if (executable.filePath().isEmpty() || !executable.isFile() || !executable.isExecutable())
        return WorkspaceError{WorkspaceError::Kind::noExecutable, bundlePath};
    // Started detached, so the application keeps running after this program quits.
    if (!QProcess::startDetached(executable.filePath(), {}, QDir::homePath()))
        return WorkspaceError{WorkspaceError::Kind::launchFailed, bundlePath};
    return std::nullopt;
}

bool LinuxWorkspace::open(const QUrl& url) {
    // The desktop's opener reports success once it has started, even for a scheme it cannot handle.
    return hasHandler(url) && QDesktopServices::openUrl(url);
}

bool LinuxWorkspace::hasHandler(const QUrl& url, const SchemeHandlers& handlers) {
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (url.isLocalFile() || scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return true;
    return !scheme.isEmpty() && handlers.handler(scheme).has_value();
}

void LinuxWorkspace::connectNotify(const QMetaMethod& signal) {
    if (signal == QMetaMethod::fromSignal(&Workspace::applicationLaunched) ||
        signal == QMetaMethod::fromSignal(&Workspace::applicationTerminated))
        scheduleObservationUpdate();
}

// Not filtered by signal: Qt passes an invalid method when everything is disconnected at once, and
// the update looks at the real state anyway.
void LinuxWorkspace::disconnectNotify(const QMetaMethod&) {
    scheduleObservationUpdate();
}

void LinuxWorkspace::scheduleObservationUpdate() {
    // Called under Qt's connection lock, maybe from another thread: decide later, on the workspace's thread.
    QMetaObject::invokeMethod(this, &LinuxWorkspace::updateObservation, Qt::QueuedConnection);
}

void LinuxWorkspace::updateObservation() {
    // Judges by the connections present now, so several queued updates settle on the same answer,
    // and a listener that came and went in between changes nothing.
    const bool observed = isSignalConnected(QMetaMethod::fromSignal(&Workspace::applicationLaunched)) ||
                          isSignalConnected(QMetaMethod::fromSignal(&Workspace::applicationTerminated));
    if (observed && !pollTimer_.isActive()) {
        // The snapshot is taken before polling starts, so applications already running are not
        // announced as launched.
        lastSeen_ = runningApplications();
        pollTimer_.start();
    } else if (!observed && pollTimer_.isActive()) {
        pollTimer_.stop();
        // Lets go of the application objects; the next listener starts from a fresh snapshot.
        lastSeen_.clear();
    }
}

void LinuxWorkspace::poll() {
    // The new scan is already in place when the signals go out, and the old one lives on in a
    // local copy.
    const Applications previous = std::exchange(lastSeen_, runningApplications());
    const auto contains = [](const Applications& list, const std::shared_ptr<RunningApplication>& application) {
        // Compares pointers, not pids. If pid 4242 ends and another application takes the number
        // between two polls, the old object is reported as terminated and the new one as launched.
        return std::find(list.begin(), list.end(), application) != list.end();
    };
    for (const auto& application : previous)
        if (!contains(lastSeen_, application))
            emit applicationTerminated(application);
    // Iterates over a copy, since a slot that runs an event loop may let another poll or update
    // replace lastSeen_ during the loop.
    const Applications current = lastSeen_;
    for (const auto& application : current)
        if (!contains(previous, application))
            emit applicationLaunched(application);
}

} // namespace orvane::platform
