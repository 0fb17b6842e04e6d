/*
 * Hands out one shared queue through SharedInstance and supplies QtMainQueue as the concrete class
 * behind the interface.
 */
#include "platform/MainQueue.h"

#include "platform/QtMainQueue.h"
#include "platform/SharedInstance.h"

namespace orvane::platform {

MainQueue& MainQueue::shared() {
    return SharedInstance<MainQueue>::get();
}

std::unique_ptr<MainQueue> MainQueue::makeShared() {
    return std::make_unique<QtMainQueue>();
}

} // namespace orvane::platform
