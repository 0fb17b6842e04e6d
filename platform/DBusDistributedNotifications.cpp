#include "platform/DBusDistributedNotifications.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QPointer>

#include <atomic>
#include <thread>

namespace orvane::platform {

DBusDistributedNotifications::DBusDistributedNotifications() {
    joinOffThread([] { return QDBusConnection::sessionBus(); });
}

DBusDistributedNotifications::DBusDistributedNotifications(const QString& address) {
    static std::atomic<int> count{0};
    const QString name = QStringLiteral("orvane-notifications-%1").arg(++count);
    joinOffThread([address, name] { return QDBusConnection::connectToBus(address, name); });
}

DBusDistributedNotifications::DBusDistributedNotifications(const QDBusConnection& bus) {
    attach(bus);
}

void DBusDistributedNotifications::joinOffThread(std::function<QDBusConnection()> open) {
    // Not a Worker job: joining may never end, and nothing should wait for it at shutdown.
    std::thread([open = std::move(open), self = QPointer(this),
                 receiver = QPointer<QObject>(QCoreApplication::instance())] {
        const QDBusConnection bus = open();
        if (receiver)
            QMetaObject::invokeMethod(receiver, [self, bus] {
                if (self)
                    self->attach(bus);
            });
    }).detach();
}

void DBusDistributedNotifications::attach(const QDBusConnection& bus) {
    bus_ = bus;
    if (bus_->isConnected())
        bus_->connect(QString(), QLatin1String(path), QLatin1String(interface), QLatin1String(member), this,
                      SLOT(deliver(QString, QString)));
    emit attemptEnded(bus_->isConnected());
}

bool DBusDistributedNotifications::isReady() const {
    return bus_ && bus_->isConnected();
}

void DBusDistributedNotifications::post(const QString& name, const QString& object) {
    if (!isReady()) {
        // Notifications only ask readers to read files again; one lost is harmless.
        if (!toldDropped_)
            qWarning("DistributedNotifications: the session bus is not joined, notifications are dropped");
        toldDropped_ = true;
        return;
    }
    QDBusMessage signal =
        QDBusMessage::createSignal(QLatin1String(path), QLatin1String(interface), QLatin1String(member));
    signal << name << object;
    bus_->send(signal);
}

void DBusDistributedNotifications::deliver(const QString& name, const QString& object) {
    emit received(name, object);
}

} // namespace orvane::platform
