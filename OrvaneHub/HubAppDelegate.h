#pragma once
// What the Hub decides as it starts: whether this is a launch at login (the model's rule, else
// the login-item argument), and then whether the tiles window stays closed and the Hub in the
// background. Closing the last window never quits the Hub.

#include "OrvaneHub/HubModel.h"

#include <QStringList>

namespace orvane::hub {

class HubAppDelegate {
public:
    explicit HubAppDelegate(HubModel& model) : model_(model) {}

    void applicationWillFinishLaunching(const QStringList& arguments);
    // True when the tiles window is to be shown and the Hub brought forward; false at a login launch.
    bool applicationDidFinishLaunching() const { return !launchedAsLoginItem_; }
    bool launchedAsLoginItem() const { return launchedAsLoginItem_; }
    static constexpr bool shouldTerminateAfterLastWindowClosed = false;

private:
    HubModel& model_;
    bool launchedAsLoginItem_ = false;
};

} // namespace orvane::hub
