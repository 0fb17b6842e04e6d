#pragma once
// The simulated Logic's windows on a test's fake screen: the window list's entries front to back
// and each window's picture, as the program's windows give them on an X server (plug-in windows
// and palettes float at layer 3, a window's opacity is its alpha).

#include "platform/fakes/FakeScreenCapture.h"
#include "platform/fakes/FakeWindowList.h"

namespace orvane::sim::logic {

class SimulatedLogic;

class LogicScreen {
public:
    LogicScreen() = delete;

    // Replaces what `list` and `screen` show with Logic's windows as they are now.
    static void publish(const SimulatedLogic& logic, platform::FakeWindowList& list,
                        platform::FakeScreenCapture& screen);
};

} // namespace orvane::sim::logic
