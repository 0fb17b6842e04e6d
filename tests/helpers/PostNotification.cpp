// A second program for the distributed-notification test: posts the (name, object) pairs given on
// its command line, in order, on the session bus, then exits as a program does, through the
// shared instance.

#include "platform/DBusDistributedNotifications.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QEventLoop>
#include <QTimer>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() % 2 != 0)
        return 2;
    auto& notifications = orvane::platform::DistributedNotifications::shared();
    // The bus is joined in the background; posts before then would be dropped.
    if (auto* dbus = qobject_cast<orvane::platform::DBusDistributedNotifications*>(&notifications);
        dbus && !dbus->isReady()) {
        QEventLoop loop;
        QObject::connect(dbus, &orvane::platform::DBusDistributedNotifications::attemptEnded, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    for (qsizetype i = 0; i < arguments.size(); i += 2)
        notifications.post(arguments[i], arguments[i + 1]);
    // A round trip to the bus: its answer comes after everything sent before it has left.
    auto* bus = QDBusConnection::sessionBus().interface();
    return bus && bus->isServiceRegistered(QStringLiteral("org.freedesktop.DBus")) ? 0 : 1;
}
