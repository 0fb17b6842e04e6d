#pragma once
// The capture service as an edition's capture tests build it beside an insertion centre's
// harness: a data folder of the test's own, the library's stores, the picture store, the capture
// activity and the service on them, its batches run by nobody. The harness, the screen the
// service's permission reads and the workspace come first, from a base of the fixture's own
// (CaptureWorld gives both).

#include "OrvaneCore/capture/ScreenCapturePermission.h"
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "family/CaptureActivity.h"
#include "platform/MainBundle.h"
#include "platform/ScreenCapture.h"
#include "platform/Workspace.h"
#include "platform/fakes/FakeDistributedNotifications.h"
#include "tests/support/core/InsertionCenterHarness.h"
#include "tests/support/core/LibraryStores.h"
#include "tests/support/core/TestDataFolder.h"

namespace orvane::testing {

struct CaptureServiceWorld : TestDataFolder {
    CaptureServiceWorld(InsertionCenterHarness& h, platform::ScreenCapture& screen, platform::Workspace& workspace)
        : thumbnails(h.defaults, h.queue), activity(notifications, h.clock, paths),
          service({.defaults = &h.defaults,
                   .journal = &h.center,
                   .thumbnails = &thumbnails,
                   .favorites = &stores.favorites,
                   .variants = &stores.variants,
                   .runner = [](const QList<AudioPlugin>&, bool) {},
                   .activity = &activity,
                   .prompter = &h.prompter,
                   .permission = ScreenCapturePermission(screen, workspace),
                   .bundle = &bundle,
                   .paths = &paths}) {}

    LibraryStores stores;
    ThumbnailStore thumbnails;
    platform::MainBundle bundle;
    platform::FakeDistributedNotifications notifications;
    family::CaptureActivity activity;
    VisualCaptureService service;
};

} // namespace orvane::testing
