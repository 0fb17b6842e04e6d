/*
 * Hands out the shared screen provider through SharedInstance; makeShared() builds the one that
 * asks Qt.
 */
#include "OrvaneCore/services/ScreenProvider.h"

#include "OrvaneCore/services/QtScreenProvider.h"
#include "platform/SharedInstance.h"

namespace orvane {

ScreenProvider& ScreenProvider::shared() {
    return platform::SharedInstance<ScreenProvider>::get();
}

std::unique_ptr<ScreenProvider> ScreenProvider::makeShared() {
    return std::make_unique<QtScreenProvider>();
}

} // namespace orvane
