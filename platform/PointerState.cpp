/*
 * Chooses the pointer reader here, so that the header needs no include of it.
 */
#include "platform/PointerState.h"

#include "platform/QtPointerState.h"
#include "platform/SharedInstance.h"

namespace orvane::platform {

PointerState& PointerState::shared() {
    return SharedInstance<PointerState>::get();
}

// Each call builds a new reader, owned by the caller.
std::unique_ptr<PointerState> PointerState::makeShared() {
    return std::make_unique<QtPointerState>();
}

} // namespace orvane::platform
