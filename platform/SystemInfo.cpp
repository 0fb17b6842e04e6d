#include "platform/SystemInfo.h"

#include "platform/LinuxSystemInfo.h"
#include "platform/SharedInstance.h"

namespace orvane::platform {

SystemInfo& SystemInfo::shared() {
    return SharedInstance<SystemInfo>::get();
}

std::unique_ptr<SystemInfo> SystemInfo::makeShared() {
    return std::make_unique<LinuxSystemInfo>();
}

} // namespace orvane::platform
