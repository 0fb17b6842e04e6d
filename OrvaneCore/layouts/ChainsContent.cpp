/*
 * Offers static functions over the chain list, the store and the defaults, with no state of its
 * own. The selection is kept in the defaults as the UUID's text: storeSelection() writes it and
 * selectedChain() looks the chain up again at each call. Menu actions run after rowMenu() has
 * returned and reach the store through a captured reference, so the store must outlive the menu.
 */
#include "OrvaneCore/layouts/ChainsContent.h"
#include "OrvaneCore/favorites/PluginChainStore.h"
#include "family/French.h"
#include "platform/UserDefaults.h"
#include "platform/text/LocalizedCollator.h"
#include "platform/text/TextTrimming.h"
#include "platform/text/UUIDText.h"

#include <algorithm>

namespace orvane {

using platform::MenuItem;

std::optional<PluginChain> ChainsContent::selectedChain(const QList<PluginChain>& chains, const QString& stored) {
    if (const std::optional<QUuid> id = platform::UUIDText::read(stored)) {
        for (const PluginChain& chain : chains)
            if (chain.id == *id)
                return chain;
    }
    // Reached when the text holds no UUID or no chain has that id. The fallback is only returned,
    // not written back, so the stored text stays as it was.
    if (chains.isEmpty())
        return std::nullopt;
    return chains.first();
}

std::optional<PluginChain> ChainsContent::selectedChain(const PluginChainStore& store,
                                                        const platform::UserDefaults& defaults) {
    return selectedChain(store.chains(), defaults.string(selectedChainKey));
}

void ChainsContent::storeSelection(platform::UserDefaults& defaults, const std::optional<QUuid>& id) {
    defaults.set(selectedChainKey, id ? platform::UUIDText::write(*id) : QString());
}

QList<PluginChain> ChainsContent::filtered(const QList<PluginChain>& chains, const QString& searchText) {
    // The term is kept whole, unlike the chain editor's search by separate words: "bus bat" has to
    // be found, space included, within a single name.
    const QString term = platform::TextTrimming::trimSpacesAndTabs(searchText);
    if (term.isEmpty())
        return chains;
    QList<PluginChain> kept;
    for (const PluginChain& chain : chains) {
        const bool itemMatches =
            std::any_of(chain.items.begin(), chain.items.end(), [&](const PluginChain::Item& item) {
                return platform::LocalizedCollator::contains(item.name, term);
            });
        if (itemMatches || platform::LocalizedCollator::contains(chain.name, term))
            kept << chain;
    }
    return kept;
}

QList<MenuItem> ChainsContent::rowMenu(const PluginChain& chain, PluginChainStore& store, const QString& dawDisplayName,
                                       std::function<void()> insert, Select select) {
    MenuItem insertItem = MenuItem::button(QStringLiteral("Insérer dans ") + dawDisplayName, std::move(insert));
    // An empty chain keeps its insert entry but disabled. The flag is set when the menu is built
    // and does not follow later changes to the chain.
    insertItem.enabled = !chain.items.isEmpty();
    // The id is copied because `chain` is a reference that may no longer be valid when the action
    // runs; the rename action copies the whole chain for the same reason.
    MenuItem remove =
        MenuItem::button(QStringLiteral("Supprimer la chaîne"), [&store, id = chain.id] { store.deleteChain(id); });
    remove.destructive = true;
    return {
        insertItem,
        MenuItem::separator(),
        MenuItem::button(QStringLiteral("Renommer…"), [&store, chain] { store.promptRename(chain); }),
        MenuItem::button(QStringLiteral("Dupliquer"),
                         [&store, select, id = chain.id] {
                             // When duplicate() returns no copy, the current selection is left
                             // alone.
                             if (const std::optional<PluginChain> copy = store.duplicate(id))
                                 select(copy->id);
                         }),
        MenuItem::separator(),
        remove,
    };
}

void ChainsContent::newChain(PluginChainStore& store, Select select) {
    // `select` is captured by copy so the callback can still use it after this function has
    // returned.
    store.promptNewChain(std::nullopt, [select](const PluginChain& chain) { select(chain.id); });
}

QString ChainsContent::effectCountText(const PluginChain& chain) {
    const qsizetype count = chain.items.size();
    if (count == 0)
        return QStringLiteral("Vide");
    // The second argument is the plural ending, added from 2 up: 1 gives "1 effet" and 2 gives "2
    // effets".
    return QStringLiteral("%1 effet%2").arg(count).arg(count >= 2 ? QStringLiteral("s") : QString());
}

QString ChainsContent::emptyDescription(const QString& dawDisplayName) {
    return QStringLiteral("Créez une chaîne (ex. « Chaîne Voix », « Bus Batterie », « Mastering ») pour insérer "
                          "plusieurs effets en un clic sur la piste sélectionnée ") +
           French::de(dawDisplayName) + QStringLiteral(".");
}

} // namespace orvane
