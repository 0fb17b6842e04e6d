#pragma once
// The user-choice stores a PluginLibrary reads, in memory, for tests and benchmarks that build a
// library of their own: a fixture derives from it and passes collaborators() to the library. The
// stores' journal lines are kept in `journalLines`; their prompts run on `queue`.

#include "OrvaneCore/favorites/FavoriteGroupsStore.h"
#include "OrvaneCore/favorites/FavoritesStore.h"
#include "OrvaneCore/library/HiddenItemsStore.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/library/PluginTypeOverrideStore.h"
#include "OrvaneCore/library/PluginVariantStore.h"
#include "OrvaneCore/model/PluginFormatPreference.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "platform/fakes/ManualMainQueue.h"
#include "platform/fakes/ScriptedPrompter.h"
#include "platform/fakes/VirtualClock.h"

#include <QList>
#include <utility>

namespace orvane::testing {

struct LibraryStores {
    platform::FakeUserDefaults settings;      // the library's own settings
    platform::FakeUserDefaults storeDefaults; // the stores' settings
    platform::ScriptedPrompter prompter;
    platform::VirtualClock clock;
    platform::ManualMainQueue queue{clock};
    QList<std::pair<LogLevel, QString>> journalLines;
    UnreadableStoredValue::Journal journal = [this](LogLevel level, const QString& message) {
        journalLines.append({level, message});
    };
    HiddenItemsStore hidden{storeDefaults};
    PluginTypeOverrideStore types{storeDefaults, prompter};
    PluginFormatPreference formats{storeDefaults};
    PluginVariantStore variants{storeDefaults, formats};
    FavoritesStore favorites{storeDefaults, journal};
    FavoriteGroupsStore groups{storeDefaults, favorites, journal, prompter, queue};

    // The library's settings are `defaults` when given, else `settings`.
    PluginLibrary::Collaborators collaborators(platform::UserDefaults* defaults = nullptr) {
        return {.defaults = defaults ? defaults : &settings,
                .hiddenItems = &hidden,
                .typeOverrides = &types,
                .variants = &variants,
                .formats = &formats,
                .favorites = &favorites,
                .groups = &groups};
    }
};

} // namespace orvane::testing
