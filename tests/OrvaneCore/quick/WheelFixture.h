#pragma once
// A favourites wheel model on the card stores: a library of effect plug-ins keyed by name, the
// number pad on fake hot keys, the chain store, and insertions through a fake DAW that the test
// reads back. `dismissals` counts the model's dismiss calls.

#include "OrvaneCore/favorites/NumpadSlotsStore.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/quick/FavoritesWheelModel.h"
#include "platform/fakes/FakeHotKeys.h"
#include "tests/OrvaneCore/cards/CardStoresFixture.h"

#include <QStringList>

namespace orvane::testing {

class WheelFixture : public CardStoresFixture {
protected:
    // Plug-ins "P01" … with the same keys, each a family of its own; the first `favourites` of
    // them favourites.
    void addPlugins(int count, int favourites = 0) {
        QList<AudioPlugin> plugins = library.scannedPlugins();
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("P%1").arg(plugins.size() + 1, 2, 10, QChar('0'));
            plugins.append(plug(name, PluginFormat::au, name));
            if (i < favourites)
                stores.favorites.setFavorite(true, name);
        }
        library.setScannedPlugins(plugins);
    }
    QUuid group(const QString& name, const QStringList& keys, const std::optional<QUuid>& parent = std::nullopt) {
        const QUuid id = stores.groups.createGroup(name, parent)->id;
        if (!keys.isEmpty())
            stores.groups.add(keys, id);
        return id;
    }
    void addChains(int count) {
        for (int i = 0; i < count; ++i)
            chains.create(QStringLiteral("Chaîne %1").arg(chains.chains().size() + 1), {});
    }
    // The titles of the current page's slots, "" for an empty one.
    QStringList pageTitles() const {
        QStringList titles;
        for (int slot = 0; slot < model.slotCount(); ++slot) {
            if (const auto item = model.item(slot))
                titles << item->title;
            else if (const auto chain = model.chainItem(slot))
                titles << chain->chain.name;
            else
                titles << QString();
        }
        return titles;
    }

    PluginLibrary library{stores.collaborators()};
    platform::FakeHotKeys backend;
    HotKeyManager hotKeys{backend};
    NumpadSlotsStore numpad{stores.storeDefaults, hotKeys, stores.journal};
    platform::FakeUserDefaults settings;
    FavoritesWheelModel model{library,
                              {.defaults = &settings,
                               .favorites = &stores.favorites,
                               .groups = &stores.groups,
                               .chains = &chains,
                               .numpad = &numpad,
                               .thumbnails = &thumbnails,
                               .insertions = &h.center}};
    int dismissals = 0;
    bool dismissalsSet = [this] {
        model.setDismiss([this] { ++dismissals; });
        return true;
    }();
};

} // namespace orvane::testing
