#pragma once
// The stores and services a library window's benchmark reaches besides the library, in memory:
// the journal on its own permission and warnings, the picture store, the capture service, and a
// driver whose capture through the DAW takes every plug-in that is not an Audio Unit.

#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/insertion/AccessibilityPermission.h"
#include "OrvaneCore/insertion/DAWWarningCenter.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "family/CaptureActivity.h"
#include "platform/ax/Accessibility.h"
#include "platform/fakes/FakeDistributedNotifications.h"
#include "platform/fakes/FakeScreenCapture.h"
#include "platform/fakes/FakeSystemInfo.h"
#include "platform/fakes/FakeWorkspace.h"
#include "tests/support/core/LibraryStores.h"

#include <QTemporaryDir>
#include <memory>

namespace orvane::bench {

class CaptureServices : public orvane::testing::LibraryStores {
public:
    // The driver with its capture through the DAW, installed for the object's life.
    static std::shared_ptr<DAWDriver> capturingDriver();

    Orvane::ConfigurationScope configuration{QStringLiteral("LogicOrvane"), capturingDriver()};
    QTemporaryDir dir;
    platform::AppPaths paths{dir.filePath("support"), dir.filePath("Desktop"), "/", dir.path()};
    platform::FakeDistributedNotifications notifications;
    family::CaptureActivity activity{notifications, clock, paths};
    platform::FakeScreenCapture screen;
    platform::MainBundle bundle;
    platform::ax::Accessibility accessibility;
    platform::FakeWorkspace workspace;
    platform::FakeSystemInfo system;
    AccessibilityPermission permission{accessibility, workspace, prompter, system, queue};
    DAWWarningCenter warnings{queue, prompter, {}};
    InsertionCenter journal{queue, clock, variants, types, permission, warnings};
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

} // namespace orvane::bench
