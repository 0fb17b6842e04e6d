/*
 * Guards a flag whose test and set share one lock, so of several threads calling markDone only one
 * gets true until reset clears it.
 */
#include "LogicOrvane/capture/LegacyMenuDumpOnce.h"

namespace orvane::logic {

LegacyMenuDumpOnce& LegacyMenuDumpOnce::shared() {
    static LegacyMenuDumpOnce instance;
    return instance;
}

bool LegacyMenuDumpOnce::markDone() {
    std::lock_guard guard(lock_);
    const bool first = !done_;
    done_ = true;
    return first;
}

bool LegacyMenuDumpOnce::isDone() const {
    std::lock_guard guard(lock_);
    return done_;
}

void LegacyMenuDumpOnce::reset() {
    std::lock_guard guard(lock_);
    done_ = false;
}

} // namespace orvane::logic
