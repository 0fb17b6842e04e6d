#pragma once
// Everything the library window reaches besides the library, in memory and on fakes, so a test
// builds the window without any shared instance: the library's capture services (pictures,
// capture, the journal, the permission, the DAW warnings), chains, number pad, display settings.

#include "OrvaneCore/favorites/HotKeyManager.h"
#include "OrvaneCore/favorites/NumpadSlotsStore.h"
#include "OrvaneCore/favorites/PluginChainStore.h"
#include "OrvaneCore/shell/LibraryDisplaySettings.h"
#include "OrvaneCore/shell/ui/ContentViewWindow.h"
#include "platform/fakes/FakeHotKeys.h"
#include "tests/support/core/LibraryCaptureServices.h"

namespace orvane::testing {

struct LibraryWindowServices : LibraryCaptureServices {
    platform::FakeUserDefaults displayDefaults;
    LibraryDisplaySettings settings{displayDefaults};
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
