/*
 * Tests and inserts a key under one hold of the mutex, so that of several threads offering the
 * same new key just one gets true.
 */
#include "LogicOrvane/driver/OncePerProcess.h"

namespace orvane::logic {

OncePerProcess& OncePerProcess::shared() {
    static OncePerProcess instance;
    return instance;
}

bool OncePerProcess::insert(const QString& key) {
    std::lock_guard guard(lock_);
    if (keys_.contains(key))
        return false;
    keys_.insert(key);
    return true;
}

bool OncePerProcess::contains(const QString& key) const {
    std::lock_guard guard(lock_);
    return keys_.contains(key);
}

} // namespace orvane::logic
