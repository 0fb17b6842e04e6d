#pragma once
// Distributed notifications over the D-Bus session bus: a post is a broadcast signal carrying the
// name and the object; every program connected to the bus with this class receives it.
// The bus is joined on a thread of its own, so a bus that never answers cannot hang the program;
// until it is joined (or without a bus) posts are dropped, and the first drop says so.

#include "platform/DistributedNotifications.h"

#include <QDBusConnection>
#include <functional>
#include <optional>

namespace orvane::platform {

class DBusDistributedNotifications : public DistributedNotifications {
    Q_OBJECT

public:
    // Joins the session bus of the environment.
    DBusDistributedNotifications();
    // Joins the bus at `address` (a D-Bus address such as "unix:path=…").
    explicit DBusDistributedNotifications(const QString& address);
    // Uses a connection already open.
    explicit DBusDistributedNotifications(const QDBusConnection& bus);

    void post(const QString& name, const QString& object) override;
    // Whether the bus was joined; posts before then are dropped.
    bool isReady() const;

    static constexpr const char* path = "/org/orvane/DistributedNotifications";
    static constexpr const char* interface = "org.orvane.DistributedNotifications";
    static constexpr const char* member = "Posted";

signals:
    // Once the attempt to join the bus has ended, joined or not.
    void attemptEnded(bool joined);

private slots:
    void deliver(const QString& name, const QString& object);

private:
    void joinOffThread(std::function<QDBusConnection()> open);
    void attach(const QDBusConnection& bus);

    std::optional<QDBusConnection> bus_;
    bool toldDropped_ = false;
};

} // namespace orvane::platform
