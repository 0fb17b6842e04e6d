#pragma once
// Distributed notifications inside one process for tests: a post is recorded and delivered at once
// to this object's listeners.

#include "platform/DistributedNotifications.h"

#include <QList>
#include <mutex>

namespace orvane::platform {

class FakeDistributedNotifications : public DistributedNotifications {
public:
    struct Notification {
        QString name;
        QString object;
        bool operator==(const Notification&) const = default;
    };

    void post(const QString& name, const QString& object) override;
    QList<Notification> posted() const;

private:
    mutable std::mutex mutex_;
    QList<Notification> posted_;
};

} // namespace orvane::platform
