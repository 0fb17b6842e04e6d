// A second program for the distributed-notification tests: posts the (name, object) pairs given on
// its command line, in order, through the shared instance, then returns from main as a program
// does. With "--wait" first, it waits (10 s at most) for the bus to be joined and for the posts to
// leave before it returns.

#include "platform/DBusDistributedNotifications.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QEventLoop>
#include <QTimer>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    const bool wait = !arguments.isEmpty() && arguments.front() == QLatin1String("--wait");
    if (wait)
        arguments.removeFirst();
    if (arguments.size() % 2 != 0)
        return 2;
    auto& notifications = orvane::platform::DistributedNotifications::shared();
    for (qsizetype i = 0; i < arguments.size(); i += 2)
        notifications.post(arguments[i], arguments[i + 1]);
    if (!wait)
        return 0;
    auto* dbus = qobject_cast<orvane::platform::DBusDistributedNotifications*>(&notifications);
    if (!dbus)
        return 1;
    if (!dbus->isReady()) {
        QEventLoop loop;
        QObject::connect(dbus, &orvane::platform::DBusDistributedNotifications::attemptEnded, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!dbus->isReady())
        return 1;
    // A round trip to the bus: its answer comes after everything sent before it has left.
    auto* bus = QDBusConnection::sessionBus().interface();
    return bus && bus->isServiceRegistered(QStringLiteral("org.freedesktop.DBus")) ? 0 : 1;
}
