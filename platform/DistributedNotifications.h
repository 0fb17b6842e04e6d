#pragma once
// Notifications between our programs (the distributed notification centre on macOS): a name and
// an object text, delivered at once to every listener of every program of the user's session.
// The editions post their capture changes; the Hub listens. DBusDistributedNotifications is the
// real one, FakeDistributedNotifications the tests'.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace orvane::platform {

class DistributedNotifications : public QObject {
    Q_OBJECT

public:
    virtual void post(const QString& name, const QString& object) = 0;

    // Calls `handler` with the object of every notification named `name`, on `context`'s thread,
    // until `context` is destroyed or the connection is broken.
    QMetaObject::Connection observe(const QString& name, const QObject* context,
                                    std::function<void(const QString& object)> handler);

    static DistributedNotifications& shared();
    static std::unique_ptr<DistributedNotifications> makeShared();

signals:
    // Every notification that reaches this program, its own included.
    void received(const QString& name, const QString& object);
};

} // namespace orvane::platform
