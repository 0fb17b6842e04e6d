/*
 * Passes launch and reopen events to the coordinator; launched_ is set before start() runs, so a
 * launch event arriving during start() is ignored too.
 */
#include "OrvaneCore/shell/AppDelegate.h"

#include "OrvaneCore/shell/AppCoordinator.h"

namespace orvane {

AppDelegate::AppDelegate(AppCoordinator& coordinator) : coordinator_(coordinator) {}

void AppDelegate::applicationDidFinishLaunching() {
    if (launched_)
        return;
    launched_ = true;
    coordinator_.start();
}

bool AppDelegate::applicationShouldHandleReopen(bool hasVisibleWindows) {
    if (!hasVisibleWindows)
        coordinator_.showLibrary();
    return true;
}

} // namespace orvane
