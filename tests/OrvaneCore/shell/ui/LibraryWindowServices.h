#pragma once
// Everything the library window reaches besides the library, in memory and on fakes, so a test
// builds the window without any shared instance: pictures, capture, chains, number pad, display
// settings, the journal, the permission and the DAW warnings.

#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/favorites/HotKeyManager.h"
#include "OrvaneCore/favorites/NumpadSlotsStore.h"
#include "OrvaneCore/favorites/PluginChainStore.h"
#include "OrvaneCore/shell/LibraryDisplaySettings.h"
#include "OrvaneCore/shell/ui/ContentViewWindow.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "family/CaptureActivity.h"
#include "platform/fakes/FakeDistributedNotifications.h"
#include "platform/fakes/FakeHotKeys.h"
#include "platform/fakes/FakeScreenCapture.h"
#include "tests/support/core/LibraryServices.h"

#include <QTemporaryDir>

namespace orvane::testing {

struct LibraryWindowServices : LibraryServices {
    QTemporaryDir folder;
    platform::AppPaths paths{folder.filePath("support"), folder.filePath("Desktop"), "/", folder.path()};
    platform::FakeDistributedNotifications notifications;
    family::CaptureActivity activity{notifications, clock, paths};
    platform::FakeScreenCapture screen;
    platform::MainBundle bundle;
    platform::FakeUserDefaults displayDefaults;
    LibraryDisplaySettings settings{displayDefaults};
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
    PluginChainStore chains{folder.filePath("chains"), clock, {}, prompter, queue};
    platform::FakeHotKeys hotKeys;
    HotKeyManager hotKeyManager{hotKeys};
    NumpadSlotsStore numpad{storeDefaults, hotKeyManager, {}};
    QStringList openedWindows;

    ContentViewWindow::Collaborators windowCollaborators() {
        return {.content = {.settings = &settings,
                            .capture = &capture,
                            .thumbnails = &thumbnails,
                            .insertions = &journal,
                            .workspace = &workspace,
                            .queue = &queue,
                            .openWindow = [this](const QString& id) { openedWindows << id; }},
                .sidebar = {.groups = &groups,
                            .favorites = &favorites,
                            .chains = &chains,
                            .thumbnails = &thumbnails,
                            .formatLinks = &links},
                .permission = &permission,
                .warnings = &warnings,
                .numpad = {.store = &numpad,
                           .favorites = &favorites,
                           .thumbnails = &thumbnails,
                           .defaults = &displayDefaults,
                           .insertSlot = [](int, const std::function<void(const AudioPlugin&)>&) { return false; }},
                .prompter = &prompter,
                .chainDefaults = &displayDefaults};
    }
};

} // namespace orvane::testing
