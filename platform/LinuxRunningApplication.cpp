/*
 * Represents one running process that belongs to a bundle, and asks it to come forward or to quit.
 * inspect() records the pid together with the kernel's start time, and isTerminated() compares
 * that pair again, because a pid alone may later name another process. Both activate() and
 * terminate() make this check first. Activation tries the program's own socket before it turns to
 * the window system.
 */
#include "platform/LinuxRunningApplication.h"

#include "platform/Bundle.h"
#include "platform/LimitedFile.h"
#include "platform/X11ActiveWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace orvane::platform {

namespace {

// The longest activate() keeps retrying a connection before it falls back to X11.
constexpr std::chrono::milliseconds activationConnectWait{200};

QString procPath(qint64 pid, const char* entry) {
    return QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(entry));
}

// The executable of a running process; the kernel marks one removed since with " (deleted)".
QString executableOf(qint64 pid) {
    QString target = QFile::symLinkTarget(procPath(pid, "exe"));
    const QLatin1String deleted(" (deleted)");
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    return target;
}

} // namespace

// In clock ticks since boot. None for a process that is gone or has ended but is not yet reaped
// (states Z and X), so callers treat both alike.
std::optional<quint64> LinuxRunningApplication::startTimeOf(qint64 pid) {
    if (pid <= 0)
        return std::nullopt;
    const auto stat = LimitedFile::read(procPath(pid, "stat"), 4096);
    if (!stat)
        return std::nullopt;
    // "pid (comm) state ppid ..." where comm may itself hold spaces and parentheses.
    const qsizetype close = stat->lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    // Skips ") ", so the list begins at field 3 and field n is at index n - 3: the start time,
    // field 22, is fields[19], which needs at least 20 entries.
    const QList<QByteArray> fields = stat->mid(close + 2).trimmed().split(' ');
    // After comm: field 3 is the state, field 22 the start time.
    if (fields.size() < 20 || fields[0] == "Z" || fields[0] == "X")
        return std::nullopt;
    bool ok = false;
    const quint64 start = fields[19].toULongLong(&ok);
    return ok ? std::optional<quint64>(start) : std::nullopt;
}

// Null when the executable lies in no bundle or the process has ended. A bundle that cannot be
// read still gives an object, with an empty identifier and the folder's name: "Foo.app" becomes
// "Foo".
std::shared_ptr<LinuxRunningApplication> LinuxRunningApplication::inspect(qint64 pid) {
    const QString bundlePath = Bundle::bundlePathOfExecutable(executableOf(pid));
    if (bundlePath.isEmpty())
        return nullptr;
    const auto start = startTimeOf(pid);
    if (!start)
        return nullptr;
    const auto bundle = Bundle::read(bundlePath);
    const QString identifier = bundle ? bundle->bundleIdentifier() : QString();
    const QString name = bundle ? bundle->name() : QFileInfo(bundlePath).completeBaseName();
    return std::make_shared<LinuxRunningApplication>(pid, *start, identifier, bundlePath, name);
}

QString LinuxRunningApplication::instanceSocketPath(const QString& bundleIdentifier) {
    // The user's runtime folder is private to the user; the temporary folder is shared.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString folder = !runtime.isEmpty() && QFileInfo(runtime).isDir() ? runtime : QDir::tempPath();
    return folder + QLatin1Char('/') + bundleIdentifier;
}

LinuxRunningApplication::LinuxRunningApplication(qint64 pid, quint64 startTime, QString bundleIdentifier,
                                                 QString bundlePath, QString name)
    : pid_(pid), startTime_(startTime), bundleIdentifier_(std::move(bundleIdentifier)),
      bundlePath_(std::move(bundlePath)), name_(std::move(name)) {}

bool LinuxRunningApplication::isTerminated() const {
    if (terminated_.load())
        return true;
    // A missing start time differs from the stored one too, so an unreadable entry counts as
    // ended. The result is kept: once true, it does not turn back.
    if (startTimeOf(pid_) != startTime_)
        terminated_ = true;
    return terminated_.load();
}

bool LinuxRunningApplication::isActive() const {
    return X11ActiveWindow::activeProcess() == pid_;
}

std::optional<QDateTime> LinuxRunningApplication::launchDate() const {
    const auto stat = LimitedFile::read(QStringLiteral("/proc/stat"), 1024 * 1024);
    const long ticks = ::sysconf(_SC_CLK_TCK);
    if (!stat || ticks <= 0)
        return std::nullopt;
    for (const QByteArray& line : stat->split('\n')) {
        if (!line.startsWith("btime "))
            continue;
        bool ok = false;
        const qint64 boot = line.mid(6).trimmed().toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        // Boot time in seconds plus ticks since boot, in milliseconds. With btime 1700000000, 100
        // ticks a second and a start at 12345, the sum is 1700000123450. Multiplying before
        // dividing keeps the fraction of a second.
        return QDateTime::fromMSecsSinceEpoch(boot * 1000 + qint64(startTime_ * 1000 / quint64(ticks)), Qt::UTC);
    }
    return std::nullopt;
}

bool LinuxRunningApplication::activate() {
    if (isTerminated())
        return false;
    return requestInstanceActivation() || X11ActiveWindow::requestActivation(pid_);
}

// True means only that the request was written whole, not that the program acted on it. A slash in
// the identifier would lead out of the socket folder, so such a name is refused.
bool LinuxRunningApplication::requestInstanceActivation() const {
    if (bundleIdentifier_.isEmpty() || bundleIdentifier_.contains(QLatin1Char('/')))
        return false;
    const QByteArray path = QFile::encodeName(instanceSocketPath(bundleIdentifier_));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path that fills sun_path is refused too, so that the zeroed structure leaves a terminating
    // zero after the copy.
    if (path.size() >= qsizetype(sizeof(address.sun_path)))
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // A frozen program stops accepting and its queue fills: then connect() would wait for good.
    const auto deadline = std::chrono::steady_clock::now() + activationConnectWait;
    bool connected = false;
    while (!connected) {
        // The socket does not block, so a full queue shows as EAGAIN. It is tried again every 10
        // ms, about 20 times within the 200 ms; other errors, such as no socket at that path, end
        // the loop at once.
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
            connected = true;
        } else if ((errno == EAGAIN || errno == EINPROGRESS || errno == EINTR) &&
                   std::chrono::steady_clock::now() < deadline) {
            ::usleep(10'000);
        } else {
            break;
        }
    }
    static const char request[] = "activate\n";
    // Sends the 9 characters without the terminating zero. MSG_NOSIGNAL turns a peer that has
    // already closed into an error instead of a SIGPIPE, which would end this program by default.
    const bool sent =
        connected && ::send(fd, request, sizeof(request) - 1, MSG_NOSIGNAL) == ssize_t(sizeof(request) - 1);
    ::close(fd);
    return sent;
}

// True means the signal was delivered, not that the process has ended: it may handle or ignore
// SIGTERM, so isTerminated() has to be asked afterwards.
bool LinuxRunningApplication::terminate() {
    if (isTerminated())
        return false;
    return ::kill(pid_t(pid_), SIGTERM) == 0;
}

} // namespace orvane::platform
