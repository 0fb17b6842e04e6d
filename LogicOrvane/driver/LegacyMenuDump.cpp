/*
 * Keeps a flag under a lock, shared through one instance; `markDone` tests and sets it in one
 * step, so only one concurrent caller gets true until `reset`.
 */
#include "LogicOrvane/driver/LegacyMenuDump.h"

namespace orvane::logic {

LegacyMenuDump& LegacyMenuDump::shared() {
    static LegacyMenuDump instance;
    return instance;
}

bool LegacyMenuDump::markDone() {
    std::lock_guard guard(lock_);
    const bool first = !done_;
    done_ = true;
    return first;
}

bool LegacyMenuDump::isDone() const {
    std::lock_guard guard(lock_);
    return done_;
}

void LegacyMenuDump::reset() {
    std::lock_guard guard(lock_);
    done_ = false;
}

} // namespace orvane::logic
