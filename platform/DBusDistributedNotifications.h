#pragma once
// Distributed notifications over the D-Bus session bus: a post is a broadcast signal carrying the
// name and the object; every program connected to the bus with this class receives it.
// Without a session bus nothing is sent or received, silently.

#include "platform/DistributedNotifications.h"

#include <QDBusConnection>

namespace orvane::platform {

class DBusDistributedNotifications : public DistributedNotifications {
    Q_OBJECT

public:
    explicit DBusDistributedNotifications(const QDBusConnection& bus = QDBusConnection::sessionBus());

    void post(const QString& name, const QString& object) override;

    static constexpr const char* path = "/org/orvane/DistributedNotifications";
    static constexpr const char* interface = "org.orvane.DistributedNotifications";
    static constexpr const char* member = "Posted";

private slots:
    void deliver(const QString& name, const QString& object);

private:
    QDBusConnection bus_;
};

} // namespace orvane::platform
