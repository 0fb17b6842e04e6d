#pragma once
// The stores the card blocks read, in memory and installed as the shared ones (families read
// the shared variant, format, favourite and picture stores), with an insertion centre on a fake
// DAW whose insertions a test can read back.

#include "OrvaneCore/favorites/PluginChainStore.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "platform/SharedInstance.h"
#include "tests/support/core/InsertionCenterHarness.h"
#include "tests/support/core/LibraryStores.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orvane::testing {

class CardStoresFixture : public ::testing::Test {
protected:
    // A plug-in whose component key is `key`.
    static AudioPlugin plug(const QString& name, PluginFormat format, const QString& key,
                            PluginType type = PluginType::effect) {
        return AudioPlugin{.id = key,
                           .name = name,
                           .manufacturer = "Acme",
                           .detectedType = type,
                           .format = format,
                           .keyOverride = key};
    }
    static PluginFamily only(const QList<AudioPlugin>& plugins) {
        const QList<PluginFamily> families = PluginFamily::group(plugins);
        EXPECT_EQ(families.size(), 1);
        return families.value(0);
    }
    // The component keys of the plug-ins inserted so far.
    QStringList insertedKeys() {
        EXPECT_TRUE(h.finish());
        QStringList keys;
        for (const InsertionRequest& request : h.driver->sessions->insertedRequests())
            keys << request.componentKey;
        return keys;
    }

    InsertionCenterHarness h;
    LibraryStores stores;
    QTemporaryDir chainsFolder;
    PluginChainStore chains{chainsFolder.path(), stores.clock, {}, stores.prompter, stores.queue};
    ThumbnailStore thumbnails{stores.storeDefaults, h.queue};
    platform::SharedInstance<PluginFormatPreference>::Scope formatsScope{h.formats};
    platform::SharedInstance<PluginVariantStore>::Scope variantsScope{h.variants};
    platform::SharedInstance<FavoritesStore>::Scope favoritesScope{stores.favorites};
    platform::SharedInstance<ThumbnailStore>::Scope thumbnailsScope{thumbnails};
};

} // namespace orvane::testing
