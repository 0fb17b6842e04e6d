/*
 * Settles whether this start came from login; it must run before applicationDidFinishLaunching,
 * which reads the flag.
 */
#include "OrvaneHub/HubAppDelegate.h"

#include "OrvaneHub/LoginLaunch.h"

namespace orvane::hub {

void HubAppDelegate::applicationWillFinishLaunching(const QStringList& arguments) {
    launchedAsLoginItem_ = model_.isLoginLaunch() || LoginLaunch::isLoginItemOpenEvent(arguments);
}

} // namespace orvane::hub
