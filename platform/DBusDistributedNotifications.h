#pragma once
// Distributed notifications over the D-Bus session bus: a post is a broadcast signal carrying the
// name and the object; every program connected to the bus with this class receives it.
// The bus is joined on a thread of its own, and handed to Qt only once it has answered within
// `answerDeadline`: Qt's D-Bus thread waits without end on a bus that never answers, and the
// program's exit then waits on that thread. Posts made while joining are held and sent once
// joined; without a bus that answers they are dropped, and the log says why, once.

#include "platform/DistributedNotifications.h"

#include <QDBusConnection>
#include <QList>
#include <QPair>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace orvane::platform {

class DBusDistributedNotifications : public DistributedNotifications {
    Q_OBJECT

public:
    // Joins the session bus of the environment: DBUS_SESSION_BUS_ADDRESS, else the bus socket of
    // XDG_RUNTIME_DIR. No bus is started when neither names one.
    DBusDistributedNotifications();
    // Joins the bus at `address` (a D-Bus address such as "unix:path=…").
    explicit DBusDistributedNotifications(const QString& address);
    // Uses a connection already open.
    explicit DBusDistributedNotifications(const QDBusConnection& bus);
    ~DBusDistributedNotifications() override;

    void post(const QString& name, const QString& object) override;
    // Whether the bus was joined.
    bool isReady() const;

    static constexpr std::chrono::milliseconds answerDeadline{5000};
    // Distinct posts held while joining; the ones past these are dropped.
    static constexpr qsizetype maxHeldPosts = 256;

    static constexpr const char* path = "/org/orvane/DistributedNotifications";
    static constexpr const char* interface = "org.orvane.DistributedNotifications";
    static constexpr const char* member = "Posted";

signals:
    // Once the attempt to join the bus has ended, joined or not.
    void attemptEnded(bool joined);

private slots:
    void deliver(const QString& name, const QString& object);

private:
    struct Attempt;

    void joinOffThread(const QString& address, std::function<QDBusConnection()> open);
    void attach(QDBusConnection bus);
    void fail(const QString& reason);
    void send(const QString& name, const QString& object);

    std::shared_ptr<Attempt> attempt_;
    mutable std::mutex mutex_;
    std::optional<QDBusConnection> bus_;
    bool joining_ = false;
    QList<QPair<QString, QString>> held_;
};

} // namespace orvane::platform
