#include "platform/DBusDistributedNotifications.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDBusError>
#include <QDBusMessage>
#include <QFile>
#include <QStringList>
#include <QtDebug>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace orvane::platform {

namespace {

using Clock = std::chrono::steady_clock;

// The session bus the environment names, as libdbus finds it without starting one; empty when
// there is none.
QString sessionBusAddress() {
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (!address.isEmpty())
        return address;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        return {};
    const QByteArray socket = QFile::encodeName(runtime + QStringLiteral("/bus"));
    struct stat info {};
    if (::stat(socket.constData(), &info) != 0 || !S_ISSOCK(info.st_mode))
        return {};
    return QStringLiteral("unix:path=") + QString::fromLatin1(socket.toPercentEncoding("/"));
}

class Socket {
public:
    Socket() : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {}
    ~Socket() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Waits for `events` on `fd` until `deadline`; false when the time ran out.
bool await(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd one{fd, events, 0};
        const int ready = ::poll(&one, 1, int(left.count()));
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return true; // the read or write that follows reports it
    }
}

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why the Unix socket at `socketAddress` is no bus that answers by `deadline`, or empty when a
// D-Bus server answered: an authentication request that names no mechanism is answered at once
// with the mechanisms it takes.
QString unanswered(const sockaddr_un& socketAddress, socklen_t length, Clock::time_point deadline) {
    const Socket socket;
    if (socket.fd() < 0)
        return systemError(errno);
    if (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&socketAddress), length) != 0) {
        if (errno != EINPROGRESS && errno != EAGAIN)
            return systemError(errno);
        if (!await(socket.fd(), POLLOUT, deadline))
            return QStringLiteral("it did not take the connection in time");
        int error = 0;
        socklen_t size = sizeof error;
        ::getsockopt(socket.fd(), SOL_SOCKET, SO_ERROR, &error, &size);
        if (error != 0)
            return systemError(error);
    }
    static constexpr char request[] = "\0AUTH\r\n";
    if (::send(socket.fd(), request, sizeof request - 1, MSG_NOSIGNAL) != ssize_t(sizeof request - 1))
        return systemError(errno);
    QByteArray answer;
    while (!answer.contains("\r\n") && answer.size() < 4096) {
        if (!await(socket.fd(), POLLIN, deadline))
            return QStringLiteral("it did not answer within %1 s")
                .arg(std::chrono::duration<double>(DBusDistributedNotifications::answerDeadline).count());
        char bytes[256];
        const ssize_t got = ::recv(socket.fd(), bytes, sizeof bytes, 0);
        if (got == 0)
            return QStringLiteral("it closed the connection without answering");
        if (got < 0 && errno != EAGAIN && errno != EINTR)
            return systemError(errno);
        if (got > 0)
            answer.append(bytes, got);
    }
    return {};
}

// Why no entry of the D-Bus `address` is a bus that answers within the deadline, or empty when
// one does. Only Unix sockets are tried; an address without one is left to libdbus.
QString unanswered(const QString& address) {
    const Clock::time_point deadline = Clock::now() + DBusDistributedNotifications::answerDeadline;
    QString reason;
    bool tried = false;
    for (const QString& entry : address.split(u';', Qt::SkipEmptyParts)) {
        if (!entry.startsWith(QLatin1String("unix:")))
            continue;
        std::optional<QByteArray> name;
        bool abstract = false;
        for (const QString& pair : entry.sliced(5).split(u',')) {
            const qsizetype equals = pair.indexOf(u'=');
            if (equals < 0)
                continue;
            const QStringView key = QStringView(pair).first(equals);
            if (key == QLatin1String("path") || key == QLatin1String("abstract")) {
                name = QByteArray::fromPercentEncoding(pair.sliced(equals + 1).toLatin1());
                abstract = key == QLatin1String("abstract");
            }
        }
        sockaddr_un socketAddress{};
        socketAddress.sun_family = AF_UNIX;
        // An abstract name follows a NUL byte; a path is followed by one.
        const qsizetype used = name ? name->size() + 1 : 0;
        if (!name || name->isEmpty() || used > qsizetype(sizeof socketAddress.sun_path))
            continue;
        tried = true;
        std::memcpy(socketAddress.sun_path + (abstract ? 1 : 0), name->constData(), size_t(name->size()));
        const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + size_t(used));
        reason = unanswered(socketAddress, length, deadline);
        if (reason.isEmpty())
            return {};
    }
    return tried ? reason : QString();
}

} // namespace

// What the joining thread shares with its owner, which may go first. Qt's D-Bus must not be
// opened while the program ends: Qt's objects for it are destroyed then, under the open.
struct DBusDistributedNotifications::Attempt {
    std::mutex mutex;
    std::condition_variable opened;
    DBusDistributedNotifications* owner = nullptr;
    bool opening = false;
    bool ending = false;

    // The open of a bus that answered is quick; one that stops answering meanwhile is not waited on.
    void end() {
        std::unique_lock lock(mutex);
        ending = true;
        opened.wait_for(lock, std::chrono::seconds(2), [this] { return !opening; });
    }
};

DBusDistributedNotifications::DBusDistributedNotifications() {
    const QString address = sessionBusAddress();
    if (address.isEmpty()) {
        fail(QStringLiteral("no session bus is set (DBUS_SESSION_BUS_ADDRESS is empty and XDG_RUNTIME_DIR "
                            "holds no bus socket)"));
        return;
    }
    joinOffThread(address, [] { return QDBusConnection::sessionBus(); });
}

DBusDistributedNotifications::DBusDistributedNotifications(const QString& address) {
    static std::atomic<int> count{0};
    const QString name = QStringLiteral("orvane-notifications-%1").arg(++count);
    joinOffThread(address, [address, name] { return QDBusConnection::connectToBus(address, name); });
}

DBusDistributedNotifications::DBusDistributedNotifications(const QDBusConnection& bus) {
    attach(bus);
}

DBusDistributedNotifications::~DBusDistributedNotifications() {
    if (attempt_) {
        std::lock_guard lock(attempt_->mutex);
        attempt_->owner = nullptr;
    }
    std::lock_guard lock(mutex_);
    if (joining_ && !held_.isEmpty())
        qWarning("DistributedNotifications: the program ended before the session bus was joined; its "
                 "notifications are dropped");
}

void DBusDistributedNotifications::joinOffThread(const QString& address, std::function<QDBusConnection()> open) {
    joining_ = true;
    attempt_ = std::make_shared<Attempt>();
    attempt_->owner = this;
    // Not a Worker job: nothing waits for it at shutdown. A bus that does not answer in time is
    // never handed to Qt, so Qt's D-Bus thread never waits on it.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QObject::destroyed, [attempt = attempt_] { attempt->end(); });
    std::thread([attempt = attempt_, address, open = std::move(open)] {
        const QString reason = unanswered(address);
        std::optional<QDBusConnection> bus;
        std::unique_lock lock(attempt->mutex);
        if (reason.isEmpty()) {
            if (!attempt->owner || attempt->ending)
                return;
            attempt->opening = true;
            lock.unlock();
            bus = open();
            lock.lock();
            attempt->opening = false;
            attempt->opened.notify_all();
        }
        if (!attempt->owner || attempt->ending)
            return;
        // A queued call still pending when its owner is destroyed goes with it.
        DBusDistributedNotifications* owner = attempt->owner;
        QMetaObject::invokeMethod(
            owner,
            [owner, bus, reason, address] {
                if (bus)
                    owner->attach(*bus);
                else
                    owner->fail(QStringLiteral("the session bus at %1 cannot be used: %2").arg(address, reason));
            },
            Qt::QueuedConnection);
    }).detach();
}

void DBusDistributedNotifications::attach(QDBusConnection bus) {
    if (!bus.isConnected()) {
        fail(QStringLiteral("the bus refused the connection: %1").arg(bus.lastError().message()));
        return;
    }
    bus.connect(QString(), QLatin1String(path), QLatin1String(interface), QLatin1String(member), this,
                SLOT(deliver(QString, QString)));
    QList<QPair<QString, QString>> held;
    {
        std::lock_guard lock(mutex_);
        bus_ = bus;
        joining_ = false;
        held.swap(held_);
    }
    for (const auto& [name, object] : held)
        send(name, object);
    emit attemptEnded(true);
}

void DBusDistributedNotifications::fail(const QString& reason) {
    {
        std::lock_guard lock(mutex_);
        joining_ = false;
        held_.clear();
    }
    // Notifications only ask readers to read files again; the programs work on without them.
    qWarning("DistributedNotifications: %s; notifications between programs are dropped", qPrintable(reason));
    emit attemptEnded(false);
}

bool DBusDistributedNotifications::isReady() const {
    std::lock_guard lock(mutex_);
    return bus_.has_value();
}

void DBusDistributedNotifications::post(const QString& name, const QString& object) {
    {
        std::lock_guard lock(mutex_);
        if (!bus_) {
            if (!joining_)
                return;
            // Each says "read again": one of each is enough.
            const QPair<QString, QString> notification(name, object);
            if (held_.contains(notification))
                return;
            if (held_.size() < maxHeldPosts)
                held_.append(notification);
            return;
        }
    }
    send(name, object);
}

void DBusDistributedNotifications::send(const QString& name, const QString& object) {
    QDBusMessage signal =
        QDBusMessage::createSignal(QLatin1String(path), QLatin1String(interface), QLatin1String(member));
    signal << name << object;
    std::lock_guard lock(mutex_);
    bus_->send(signal);
}

void DBusDistributedNotifications::deliver(const QString& name, const QString& object) {
    emit received(name, object);
}

} // namespace orvane::platform
