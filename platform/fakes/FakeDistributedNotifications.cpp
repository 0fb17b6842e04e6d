/*
 * Records each post before emitting it, and emits with the mutex released, so a directly connected
 * listener can call posted() and find the post there.
 */
#include "platform/fakes/FakeDistributedNotifications.h"

namespace orvane::platform {

void FakeDistributedNotifications::post(const QString& name, const QString& object) {
    {
        std::lock_guard lock(mutex_);
        posted_.append({name, object});
    }
    emit received(name, object);
}

QList<FakeDistributedNotifications::Notification> FakeDistributedNotifications::posted() const {
    std::lock_guard lock(mutex_);
    return posted_;
}

} // namespace orvane::platform
