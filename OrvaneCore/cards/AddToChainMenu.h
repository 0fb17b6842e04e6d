#pragma once
// "Ajouter à une chaîne…": the effect chains, with a mark on those that hold the plug-in, and a
// new chain. In the plug-in context menu.

#include "OrvaneCore/favorites/PluginChainStore.h"
#include "OrvaneCore/model/AudioPlugin.h"
#include "platform/MenuItem.h"

#include <QList>

namespace orvane {

class AddToChainMenu {
public:
    AddToChainMenu() = delete;

    static QString title() { return QStringLiteral("Ajouter à une chaîne…"); }
    // Choosing a chain adds the plug-in again even when the chain holds it; the store leaves out
    // what is not an accepted effect.
    static QList<platform::MenuItem> items(const AudioPlugin& plugin,
                                           PluginChainStore& chains = PluginChainStore::shared());
    static platform::MenuItem submenu(const AudioPlugin& plugin, PluginChainStore& chains = PluginChainStore::shared());
};

} // namespace orvane
