#pragma once
// What the capture sheet reads, for its tests: a library on the test stores, the picture store,
// a capture service whose runs are only recorded, the screen-recording permission of a fake
// screen, and a Logic-like driver with a fake capture through the DAW.

#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "family/CaptureActivity.h"
#include "platform/fakes/FakeDistributedNotifications.h"
#include "platform/fakes/FakeScreenCapture.h"
#include "tests/support/core/FakeDAWDriver.h"
#include "tests/support/core/FakeDAWVisualCapture.h"
#include "tests/support/core/LibraryServices.h"

#include <QTemporaryDir>

namespace orvane::testing {

struct CaptureSheetServices : LibraryServices {
    CaptureSheetServices() {
        driver->answers.displayName = QStringLiteral("Logic Pro");
        driver->answers.shortName = QStringLiteral("Logic");
        driver->answers.visualCapture = dawCapture;
        paths.applicationSupport = paths.home = folder.path();
        bundle.bundle.path = folder.filePath(QStringLiteral("Applications/LogicOrvane.app"));
    }

    std::shared_ptr<FakeDAWDriver> driver = std::make_shared<FakeDAWDriver>();
    std::shared_ptr<FakeDAWVisualCapture> dawCapture = std::make_shared<FakeDAWVisualCapture>();
    Orvane::ConfigurationScope configuration{QStringLiteral("LogicOrvane"), driver};
    PluginLibrary library{collaborators()};
    ThumbnailStore thumbnails{storeDefaults, queue};
    QTemporaryDir folder;
    platform::AppPaths paths;
    platform::MainBundle bundle;
    platform::FakeDistributedNotifications notifications;
    family::CaptureActivity activity{notifications, clock, paths};
    platform::FakeScreenCapture screen;
    QList<QList<AudioPlugin>> runs;
    VisualCaptureService service{{.defaults = &storeDefaults,
                                  .journal = &journal,
                                  .thumbnails = &thumbnails,
                                  .favorites = &favorites,
                                  .variants = &variants,
                                  .runner = [this](const QList<AudioPlugin>& plugins, bool) { runs.append(plugins); },
                                  .activity = &activity,
                                  .prompter = &prompter,
                                  .permission = ScreenCapturePermission(screen, workspace),
                                  .bundle = &bundle,
                                  .paths = &paths,
                                  .queue = &queue}};
};

} // namespace orvane::testing
