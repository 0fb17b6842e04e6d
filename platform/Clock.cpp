/*
 * Binds the Clock interface to SystemClock: makeShared() builds one, and shared() goes through
 * SharedInstance.
 */
#include "platform/Clock.h"

#include "platform/SharedInstance.h"
#include "platform/SystemClock.h"

namespace orvane::platform {

Clock& Clock::shared() {
    return SharedInstance<Clock>::get();
}

std::unique_ptr<Clock> Clock::makeShared() {
    return std::make_unique<SystemClock>();
}

} // namespace orvane::platform
