/*
 * Hands out the shared window list and names the X11 list as the one to create for it.
 */
#include "platform/WindowList.h"

#include "platform/SharedInstance.h"
#include "platform/X11WindowList.h"

namespace orvane::platform {

WindowList& WindowList::shared() {
    return SharedInstance<WindowList>::get();
}

std::unique_ptr<WindowList> WindowList::makeShared() {
    return X11WindowList::forSession();
}

} // namespace orvane::platform
