#pragma once
// What the Logic capture works with in a test: the capture world of the core (a data folder of
// its own, the insertion centre's harness — virtual clock, main queue, defaults, journal,
// prompter, workspace —, the library's stores and pictures, the capture service, the fake
// screen), the window list the window finder reads, and Logic's unavailable marks.

#include "LogicOrvane/driver/LogicNativeCatalog.h"
#include "OrvaneCore/capture/ScreenCapture.h"
#include "OrvaneCore/capture/ScreenCapturePermission.h"
#include "platform/fakes/FakeWindowList.h"
#include "tests/support/core/CaptureWorld.h"

namespace orvane::logic::testing {

struct LogicCaptureWorld : orvane::testing::CaptureWorld<> {
    platform::FakeWindowList list{h.clock};
    ScreenCapture photographs{screen};
    ScreenCapturePermission permission{screen, h.workspace};
    LogicNativeCatalog marks{h.workspace, h.defaults};
};

} // namespace orvane::logic::testing
