/*
 * Works on a copy of one chain and sends changes to the store under that chain's id. A rename
 * reads the copy back at once through refresh(); the menu actions and the deletion write to the
 * store alone, so the copy shows them only after the next refresh(). The effect search filters
 * whatever list the caller passes in.
 */
#include "OrvaneCore/layouts/ChainEditorContent.h"
#include "OrvaneCore/favorites/PluginChainStore.h"
#include "family/French.h"
#include "platform/Prompter.h"
#include "platform/text/LocalizedCollator.h"
#include "platform/text/TextTrimming.h"

#include <algorithm>

namespace orvane {

using platform::MenuItem;

void ChainEditorContent::refresh(const PluginChainStore& store) {
    if (const std::optional<PluginChain> stored = store.chain(chain_.id))
        chain_ = *stored;
}

void ChainEditorContent::editName(const QString& text, PluginChainStore& store) {
    // The draft holds the text exactly as typed, so the field does not jump when the store keeps a
    // different name.
    draftName_ = text;
    store.rename(chain_.id, text);
    refresh(store);
}

QList<AudioPlugin> ChainEditorContent::candidates(const QList<AudioPlugin>& visiblePlugins) const {
    return candidates(visiblePlugins, effectQuery_);
}

QList<AudioPlugin> ChainEditorContent::candidates(const QList<AudioPlugin>& visiblePlugins, const QString& query) {
    // A blank query gives no words, and all_of over none is true, so each accepted plug-in then
    // matches.
    const QStringList words =
        platform::TextTrimming::trimSpacesAndTabs(query).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QList<AudioPlugin> kept;
    for (const AudioPlugin& plugin : visiblePlugins) {
        if (!PluginChainStore::accepts(plugin))
            continue;
        // No word contains a space, so the one between name and maker stops a match from running
        // across the two.
        const QString text = plugin.name + QLatin1Char(' ') + plugin.manufacturer;
        if (!std::all_of(words.begin(), words.end(),
                         [&](const QString& word) { return platform::LocalizedCollator::contains(text, word); }))
            continue;
        kept << plugin;
        // Tested after the append, so the loop ends on the 300th match without looking at the
        // rest.
        if (kept.size() == maxCandidates)
            break;
    }
    return kept;
}

QHash<QString, AudioPlugin> ChainEditorContent::pluginsByKey(const QList<AudioPlugin>& plugins) {
    QHash<QString, AudioPlugin> byKey;
    byKey.reserve(plugins.size());
    for (const AudioPlugin& plugin : plugins) {
        const QString key = plugin.componentKey();
        // The test is needed because QHash::insert() would replace the earlier plug-in with the
        // later one.
        if (!byKey.contains(key))
            byKey.insert(key, plugin);
    }
    return byKey;
}

QList<MenuItem> ChainEditorContent::iconMenu(PluginChainStore& store) const {
    QList<MenuItem> symbols;
    for (const QString& symbol : PluginChain::symbolChoices()) {
        // The action captures the id by value and the store by reference: the menu may outlive
        // this object, but not the store.
        MenuItem item = MenuItem::button(symbol, [&store, symbol, id = chain_.id] {
            store.setSymbol(symbol == PluginChain::defaultSymbol ? std::nullopt : std::optional(symbol), id);
        });
        item.symbol = symbol;
        symbols << item;
    }
    QList<MenuItem> colors;
    for (const ChainColor color : ChainColor::allCases)
        colors << MenuItem::button(color.title(), [&store, color, id = chain_.id] { store.setColor(color, id); });
    return {MenuItem::section(QStringLiteral("Icône"), symbols), MenuItem::section(QStringLiteral("Couleur"), colors)};
}

void ChainEditorContent::confirmDelete(PluginChainStore& store, platform::Prompter& prompter) const {
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Warning;
    request.title = QStringLiteral("Supprimer la chaîne ") + French::quoted(chain_.name) + QStringLiteral(" ?");
    request.text = QStringLiteral("Les plugins eux-mêmes ne sont pas affectés.");
    request.buttons = {QStringLiteral("Supprimer"), QStringLiteral("Annuler")};
    // Button 0 is "Supprimer" by its place in request.buttons, so reordering that list would
    // change what deletes the chain.
    if (prompter.alert(request).button == 0)
        store.deleteChain(chain_.id);
}

} // namespace orvane
