/*
 * Hands each notification that reaches the program to the handlers registered for its name, and
 * builds the process-wide instance on the D-Bus backend.
 */
#include "platform/DistributedNotifications.h"

#include "platform/DBusDistributedNotifications.h"
#include "platform/SharedInstance.h"

#include <QCoreApplication>

namespace orvane::platform {

QMetaObject::Connection DistributedNotifications::observe(const QString& name, const QObject* context,
                                                          std::function<void(const QString& object)> handler) {
    // `received` carries all names, so the lambda runs for each notification and compares the name
    // exactly, case included.
    return connect(this, &DistributedNotifications::received, context,
                   [name, handler = std::move(handler)](const QString& posted, const QString& object) {
                       if (posted == name)
                           handler(object);
                   });
}

DistributedNotifications& DistributedNotifications::shared() {
    return SharedInstance<DistributedNotifications>::get();
}

// moveToThread() has to be called from the thread the object lives in, which here is the one that
// has just created it.
std::unique_ptr<DistributedNotifications> DistributedNotifications::makeShared() {
    auto notifications = std::make_unique<DBusDistributedNotifications>();
    // Deliveries belong on the main thread, whichever thread asked first.
    if (QCoreApplication::instance())
        notifications->moveToThread(QCoreApplication::instance()->thread());
    return notifications;
}

} // namespace orvane::platform
