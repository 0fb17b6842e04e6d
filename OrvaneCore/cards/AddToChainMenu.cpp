/*
 * Lists one entry per chain, then one that prompts for a new chain. The marks are worked out while
 * the list is built, so a later change of the chains shows only in a newly built menu. The actions
 * refer to the store, which must outlive them.
 */
#include "OrvaneCore/cards/AddToChainMenu.h"

#include <algorithm>

namespace orvane {

using platform::MenuItem;

QList<MenuItem> AddToChainMenu::items(const AudioPlugin& plugin, PluginChainStore& chains) {
    const QString key = plugin.componentKey();
    QList<MenuItem> items;
    for (const PluginChain& chain : chains.chains()) {
        const bool holds = std::any_of(chain.items.cbegin(), chain.items.cend(),
                                       [&](const PluginChain::Item& item) { return item.componentKey == key; });
        // The action keeps a copy of the plug-in and the chain's id, not the loop's reference.
        MenuItem entry = MenuItem::button(holds ? chain.name + QStringLiteral("  ✓") : chain.name,
                                          [&chains, plugin, id = chain.id] { chains.add({plugin}, id); });
        entry.symbol = chain.displaySymbol();
        items.append(entry);
    }
    if (!items.isEmpty())
        items.append(MenuItem::separator());
    items.append(
        MenuItem::button(QStringLiteral("Nouvelle chaîne…"), [&chains, plugin] { chains.promptNewChain(plugin); }));
    return items;
}

MenuItem AddToChainMenu::submenu(const AudioPlugin& plugin, PluginChainStore& chains) {
    return MenuItem::submenu(title(), items(plugin, chains));
}

} // namespace orvane
