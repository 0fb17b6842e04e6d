#pragma once
// LibraryServices and the capture a library's views reach, in memory and on fakes: paths in a
// folder of the object's own, the capture activity, a fake screen, the bundle, the picture store
// and the capture service journalling into the services' journal.

#include "OrvaneCore/capture/ScreenCapturePermission.h"
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "family/CaptureActivity.h"
#include "platform/AppPaths.h"
#include "platform/MainBundle.h"
#include "platform/fakes/FakeDistributedNotifications.h"
#include "platform/fakes/FakeScreenCapture.h"
#include "tests/support/core/LibraryServices.h"

#include <QTemporaryDir>

namespace orvane::testing {

struct LibraryCaptureServices : LibraryServices {
    QTemporaryDir folder;
    platform::AppPaths paths{folder.filePath("support"), folder.filePath("Desktop"), "/", folder.path()};
    platform::FakeDistributedNotifications notifications;
    family::CaptureActivity activity{notifications, clock, paths};
    platform::FakeScreenCapture screen;
    platform::MainBundle bundle;
    ThumbnailStore thumbnails{storeDefaults, queue};
    VisualCaptureService capture{{.defaults = &storeDefaults,
                                  .journal = &journal,
                                  .thumbnails = &thumbnails,
                                  .favorites = &favorites,
                                  .variants = &variants,
                                  .activity = &activity,
                                  .prompter = &prompter,
                                  .permission = ScreenCapturePermission(screen, workspace),
                                  .bundle = &bundle,
                                  .paths = &paths}};
};

} // namespace orvane::testing
