#pragma once
// A library with a few plug-ins of one maker, its stores in memory and installed as the shared
// ones that families read, a chain store in a temporary folder, and a quick-search model whose
// insertions are recorded instead of reaching a DAW.

#include "OrvaneCore/favorites/PluginChainStore.h"
#include "OrvaneCore/quick/QuickSearchModel.h"
#include "platform/SharedInstance.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "tests/support/core/LibraryStores.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace orvane::testing {

class QuickSearchFixture : public ::testing::Test {
protected:
    // An effect of Acme whose component key is `key`.
    static AudioPlugin plug(const QString& name, const QString& key) {
        return AudioPlugin{
            .id = key, .name = name, .manufacturer = "Acme", .detectedType = PluginType::effect, .keyOverride = key};
    }

    QuickSearchModel::Collaborators modelCollaborators() {
        return {.defaults = &defaults,
                .favorites = &stores.favorites,
                .groups = &stores.groups,
                .chains = &chains,
                .variants = &stores.variants,
                .insert = [this](const AudioPlugin& plugin) { inserted << plugin.componentKey(); },
                .insertChain = [this](const PluginChain& chain,
                                      const PluginLibrary&) { inserted << QStringLiteral("chain ") + chain.name; }};
    }
    QuickSearchModel& makeModel() {
        model = std::make_unique<QuickSearchModel>(library, modelCollaborators());
        return *model;
    }
    QStringList rowIDs() const {
        QStringList ids;
        for (const QuickItem& item : model->items())
            ids << item.id();
        return ids;
    }

    LibraryStores stores;
    platform::SharedInstance<PluginFormatPreference>::Scope formatsScope{stores.formats};
    platform::SharedInstance<PluginVariantStore>::Scope variantsScope{stores.variants};
    platform::SharedInstance<FavoritesStore>::Scope favoritesScope{stores.favorites};
    platform::SharedInstance<FavoriteGroupsStore>::Scope groupsScope{stores.groups};
    QTemporaryDir chainsFolder;
    PluginChainStore chains{chainsFolder.path(), stores.clock, {}, stores.prompter, stores.queue};
    platform::FakeUserDefaults defaults;
    PluginLibrary library{stores.collaborators()};
    QStringList inserted;
    std::unique_ptr<QuickSearchModel> model;
};

} // namespace orvane::testing
