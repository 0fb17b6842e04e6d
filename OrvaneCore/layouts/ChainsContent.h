#pragma once
// What the effect-chain screen shows besides its widgets: the selected chain (with its fallback),
// the filtered list, the row menu, the new-chain flow and the empty state's texts. ChainsView
// draws it; every change goes straight to the chain store.

#include "OrvaneCore/favorites/PluginChain.h"
#include "platform/MenuItem.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

namespace orvane {

class PluginChainStore;

namespace platform {
class UserDefaults;
}

class ChainsContent {
public:
    ChainsContent() = delete;

    static inline const QString selectedChainKey = QStringLiteral("selectedChainID");

    // The chain the stored text names; else (empty, not a UUID, gone) the first chain.
    static std::optional<PluginChain> selectedChain(const QList<PluginChain>& chains, const QString& stored);
    static std::optional<PluginChain> selectedChain(const PluginChainStore& store,
                                                    const platform::UserDefaults& defaults);
    // "" for none.
    static void storeSelection(platform::UserDefaults& defaults, const std::optional<QUuid>& id);

    // In the store's order: every chain whose name or an item's name contains the search text,
    // trimmed of spaces and tabs; all of them for an empty text.
    static QList<PluginChain> filtered(const QList<PluginChain>& chains, const QString& searchText);

    // Makes a chain the selected one.
    using Select = std::function<void(const QUuid&)>;

    // Insert, rename, duplicate (the copy is selected) and delete at once.
    static QList<platform::MenuItem> rowMenu(const PluginChain& chain, PluginChainStore& store,
                                             const QString& dawDisplayName, std::function<void()> insert,
                                             Select select);
    // Asks for a name; a new chain becomes the selected one.
    static void newChain(PluginChainStore& store, Select select);

    // A row's second line: "Vide", "1 effet", "12 effets".
    static QString effectCountText(const PluginChain& chain);

    static QString title() { return QStringLiteral("Chaînes d'effets"); }
    static QString newChainHelp() { return QStringLiteral("Nouvelle chaîne…"); }
    static QString emptyTitle() { return QStringLiteral("Aucune chaîne d'effets"); }
    static QString emptyDescription(const QString& dawDisplayName);
};

} // namespace orvane
