#pragma once
// What the Logic capture works with in a test: a data folder of its own, the insertion centre's
// harness (virtual clock, main queue, defaults, journal, prompter, workspace), the library's
// stores and pictures, the capture service, and the screen and window-list fakes the window
// finder reads.

#include "LogicOrvane/driver/LogicNativeCatalog.h"
#include "OrvaneCore/capture/ScreenCapture.h"
#include "OrvaneCore/capture/ScreenCapturePermission.h"
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "family/CaptureActivity.h"
#include "platform/AppPaths.h"
#include "platform/MainBundle.h"
#include "platform/SharedInstance.h"
#include "platform/fakes/FakeDistributedNotifications.h"
#include "platform/fakes/FakeScreenCapture.h"
#include "platform/fakes/FakeWindowList.h"
#include "tests/support/core/InsertionCenterHarness.h"
#include "tests/support/core/LibraryStores.h"

#include <QDir>
#include <QTemporaryDir>

namespace orvane::logic::testing {

struct LogicCaptureWorld {
    QTemporaryDir folder;
    platform::AppPaths paths = [this] {
        platform::AppPaths inFolder;
        inFolder.applicationSupport = inFolder.home = folder.filePath("data");
        inFolder.systemRoot = folder.filePath("root");
        QDir().mkpath(inFolder.applicationSupport);
        return inFolder;
    }();
    platform::SharedInstance<platform::AppPaths>::Scope pathsScope{paths};
    orvane::testing::InsertionCenterHarness h;
    orvane::testing::LibraryStores stores;
    ThumbnailStore thumbnails{h.defaults, h.queue};
    platform::MainBundle bundle;
    platform::FakeDistributedNotifications notifications;
    family::CaptureActivity activity{notifications, h.clock, paths};
    platform::FakeScreenCapture screen;
    platform::FakeWindowList list{h.clock};
    ScreenCapture photographs{screen};
    ScreenCapturePermission permission{screen, h.workspace};
    VisualCaptureService service{{.defaults = &h.defaults,
                                  .journal = &h.center,
                                  .thumbnails = &thumbnails,
                                  .favorites = &stores.favorites,
                                  .variants = &stores.variants,
                                  .runner = [](const QList<AudioPlugin>&, bool) {},
                                  .activity = &activity,
                                  .prompter = &h.prompter,
                                  .permission = ScreenCapturePermission(screen, h.workspace),
                                  .bundle = &bundle,
                                  .paths = &paths}};
    LogicNativeCatalog marks{h.workspace, h.defaults};
};

} // namespace orvane::logic::testing
