#pragma once
// What the Logic capture works with in a test: the capture world of the core (a data folder of
// its own, the insertion centre's harness — virtual clock, main queue, defaults, journal,
// prompter, workspace —, the library's stores and pictures, the capture service, the fake
// screen), the window list the window finder reads, Logic's unavailable marks, and the Logic
// capture's collaborators on them.

#include "LogicOrvane/capture/LogicVisualCapture.h"
#include "LogicOrvane/capture/LogicWindowFinder.h"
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

    // With the test's window finder, library and batch runner (no run when none).
    LogicVisualCapture::Collaborators captureCollaborators(LogicWindowFinder& windows,
                                                           LogicVisualCapture::LibraryPlugins library,
                                                           LogicVisualCapture::Runner runner = {}) {
        return {
            .service = service,
            .thumbnails = thumbnails,
            .journal = h.center,
            .marks = marks,
            .defaults = h.defaults,
            .windows = windows,
            .permission = permission,
            .libraryPlugins = std::move(library),
            .workspace = h.workspace,
            .queue = h.queue,
            .runner = std::move(runner),
        };
    }
};

} // namespace orvane::logic::testing
