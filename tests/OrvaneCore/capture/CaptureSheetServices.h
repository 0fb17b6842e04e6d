#pragma once
// What the capture sheet reads, for its tests: a library on the test stores, the picture store,
// a capture service whose runs are only recorded and which starts with two failure marks, the screen-recording
// permission of a fake screen, and a Logic-like driver with a fake capture through the DAW.

#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/services/ToastController.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "family/CaptureActivity.h"
#include "platform/SharedInstance.h"
#include "platform/fakes/FakeDistributedNotifications.h"
#include "platform/fakes/FakeScreenCapture.h"
#include "tests/support/core/FakeDAWDriver.h"
#include "tests/support/core/FakeDAWVisualCapture.h"
#include "tests/support/core/LibraryServices.h"
#include "tests/support/core/NoScreens.h"

#include <QTemporaryDir>

namespace orvane::testing {

struct CaptureSheetServices : LibraryServices {
    CaptureSheetServices() {
        driver->answers.displayName = QStringLiteral("Logic Pro");
        driver->answers.shortName = QStringLiteral("Logic");
        driver->answers.visualCapture = dawCapture;
        bundle.bundle.path = folder.filePath(QStringLiteral("Applications/LogicOrvane.app"));
    }

    std::shared_ptr<FakeDAWDriver> driver = std::make_shared<FakeDAWDriver>();
    std::shared_ptr<FakeDAWVisualCapture> dawCapture = std::make_shared<FakeDAWVisualCapture>();
    Orvane::ConfigurationScope configuration{QStringLiteral("LogicOrvane"), driver};
    PluginLibrary library{collaborators()};
    ThumbnailStore thumbnails{storeDefaults, queue};
    QTemporaryDir folder;
    // Set before the activity record copies its folder.
    platform::AppPaths paths{folder.path(), folder.filePath(QStringLiteral("Desktop")),
                             folder.filePath(QStringLiteral("root")), folder.path()};
    platform::MainBundle bundle;
    platform::FakeDistributedNotifications notifications;
    family::CaptureActivity activity{notifications, clock, paths};
    platform::FakeScreenCapture screen;
    NoScreens screens;
    ToastController toasts{queue, clock, screens};
    platform::SharedInstance<ToastController>::Scope toastScope{toasts};
    // Failure marks left by earlier captures, read when the service starts.
    struct StoredFailures {
        explicit StoredFailures(platform::UserDefaults& defaults) {
            defaults.set(VisualCaptureService::failedKeysKey, QStringList{"failed-one", "failed-two"});
        }
    } storedFailures{storeDefaults};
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
