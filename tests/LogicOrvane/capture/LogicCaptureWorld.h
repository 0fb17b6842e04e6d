#pragma once
// What the Logic capture works with in a test: the capture world of the core (a data folder of
// its own, the insertion centre's harness — virtual clock, main queue, defaults, journal,
// prompter, workspace —, the library's stores and pictures, the capture service, the fake
// screen), the window finder with what it is assembled from, Logic's unavailable marks, and the
// Logic capture's collaborators on them.

#include "LogicOrvane/capture/LogicVisualCapture.h"
#include "LogicOrvane/capture/LogicWindowFinder.h"
#include "LogicOrvane/driver/LogicNativeCatalog.h"
#include "tests/LogicOrvane/capture/LogicCaptureWindows.h"
#include "tests/support/core/CaptureWorld.h"

namespace orvane::logic::testing {

struct LogicCaptureWorld : orvane::testing::CaptureWorld<>, LogicCaptureWindows {
    LogicCaptureWorld() : LogicCaptureWindows(screen, h.workspace, h.accessibility, h.clock, h.queue) {}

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
