#include "platform/DBusDistributedNotifications.h"

#include <QDBusMessage>

namespace orvane::platform {

DBusDistributedNotifications::DBusDistributedNotifications(const QDBusConnection& bus) : bus_(bus) {
    if (bus_.isConnected())
        bus_.connect(QString(), QLatin1String(path), QLatin1String(interface), QLatin1String(member), this,
                     SLOT(deliver(QString, QString)));
}

void DBusDistributedNotifications::post(const QString& name, const QString& object) {
    if (!bus_.isConnected())
        return;
    QDBusMessage signal =
        QDBusMessage::createSignal(QLatin1String(path), QLatin1String(interface), QLatin1String(member));
    signal << name << object;
    bus_.send(signal);
}

void DBusDistributedNotifications::deliver(const QString& name, const QString& object) {
    emit received(name, object);
}

} // namespace orvane::platform
