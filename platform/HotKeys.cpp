#include "platform/HotKeys.h"

#include "platform/SharedInstance.h"
#include "platform/X11HotKeys.h"

namespace orvane::platform {

HotKeys& HotKeys::shared() {
    return SharedInstance<HotKeys>::get();
}

std::unique_ptr<HotKeys> HotKeys::makeShared() {
    return std::make_unique<X11HotKeys>();
}

} // namespace orvane::platform
