/*
 * Binds the registry interface to its Linux implementation: makeShared() builds a
 * LinuxComponentRegistry, and shared() goes through SharedInstance.
 */
#include "platform/ComponentRegistry.h"

#include "platform/LinuxComponentRegistry.h"
#include "platform/SharedInstance.h"

namespace orvane::platform {

ComponentRegistry& ComponentRegistry::shared() {
    return SharedInstance<ComponentRegistry>::get();
}

std::unique_ptr<ComponentRegistry> ComponentRegistry::makeShared() {
    return std::make_unique<LinuxComponentRegistry>();
}

} // namespace orvane::platform
