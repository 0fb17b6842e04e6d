/*
 * Ties the ScreenCapture interface to its one instance, which SharedInstance makes through
 * makeShared() on first use unless a Scope has installed another.
 */
#include "platform/ScreenCapture.h"

#include "platform/LinuxScreenCapture.h"
#include "platform/SharedInstance.h"

namespace orvane::platform {

ScreenCapture& ScreenCapture::shared() {
    return SharedInstance<ScreenCapture>::get();
}

std::unique_ptr<ScreenCapture> ScreenCapture::makeShared() {
    return LinuxScreenCapture::forSession();
}

} // namespace orvane::platform
