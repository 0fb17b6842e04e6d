/*
 * Answers whether a key is new and records it in one locked step, so two threads cannot both be
 * told that the same key is new.
 */
#include "LogicOrvane/driver/OncePerSession.h"

namespace orvane::logic {

OncePerSession& OncePerSession::shared() {
    static OncePerSession instance;
    return instance;
}

bool OncePerSession::insert(const QString& key) {
    std::lock_guard guard(lock_);
    if (keys_.contains(key))
        return false;
    keys_.insert(key);
    return true;
}

bool OncePerSession::contains(const QString& key) const {
    std::lock_guard guard(lock_);
    return keys_.contains(key);
}

} // namespace orvane::logic
