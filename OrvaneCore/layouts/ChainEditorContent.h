#pragma once
// The chain editor without its widgets: the name field's draft, the effect search and its
// candidates, the icon-and-colour menu, the enabled states and the delete confirmation. One per
// edited chain id; ChainEditor keeps it while that id stays selected.

#include "OrvaneCore/favorites/PluginChain.h"
#include "OrvaneCore/model/AudioPlugin.h"
#include "platform/MenuItem.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace orvane {

class PluginChainStore;

namespace platform {
class Prompter;
}

class ChainEditorContent {
public:
    static constexpr int maxCandidates = 300;

    explicit ChainEditorContent(const PluginChain& chain) : chain_(chain) {}

    const PluginChain& chain() const { return chain_; }
    // The chain as the store holds it now; the editor's copy once it is gone.
    void refresh(const PluginChainStore& store);

    // The name field: the draft while the user types, else the stored name.
    QString fieldText() const { return draftName_.value_or(chain_.name); }
    bool hasDraft() const { return draftName_.has_value(); }
    // Each keystroke renames at once; the store ignores a blank name.
    void editName(const QString& text, PluginChainStore& store);
    // Return or the loss of focus.
    void endNameEditing() { draftName_.reset(); }

    const QString& effectQuery() const { return effectQuery_; }
    void setEffectQuery(const QString& query) { effectQuery_ = query; }
    // The visible plug-ins the chain takes, in library order, holding every word of the query in
    // their name and maker; the first maxCandidates.
    QList<AudioPlugin> candidates(const QList<AudioPlugin>& visiblePlugins) const;
    static QList<AudioPlugin> candidates(const QList<AudioPlugin>& visiblePlugins, const QString& query);

    // Component key → the first plug-in with it, hidden ones included.
    static QHash<QString, AudioPlugin> pluginsByKey(const QList<AudioPlugin>& plugins);

    bool canInsert(bool insertionRunning) const { return !chain_.items.isEmpty() && !insertionRunning; }
    QColor tint() const { return chain_.tint(); }

    // "Icône" with the 14 symbols ("link" clears the symbol), then "Couleur" with the nine colours.
    QList<platform::MenuItem> iconMenu(PluginChainStore& store) const;
    // Asks through `prompter`; "Supprimer" deletes the chain.
    void confirmDelete(PluginChainStore& store, platform::Prompter& prompter) const;

    static QString insertTitle(const QString& dawShortName) { return QStringLiteral("Insérer dans ") + dawShortName; }
    static QString insertHelp() {
        return QStringLiteral(
            "Insère les effets dans l'ordre, dans les slots Audio FX libres de la piste sélectionnée");
    }
    static QString iconHelp() { return QStringLiteral("Icône et couleur"); }
    static QString namePlaceholder() { return QStringLiteral("Nom de la chaîne"); }
    static QString orderHeading() { return QStringLiteral("ORDRE D'INSERTION"); }
    static QString candidatesHeading() { return QStringLiteral("AJOUTER DES EFFETS"); }
    static QString searchPlaceholder() { return QStringLiteral("Rechercher un effet…"); }
    static QString addHelp() { return QStringLiteral("Ajouter à la fin de la chaîne"); }
    static QString emptyTitle() { return QStringLiteral("Chaîne vide"); }
    static QString emptyDescription() {
        return QStringLiteral("Ajoutez des effets depuis la liste de droite, ou clic droit sur un effet de la "
                              "bibliothèque › « Ajouter à une chaîne… ».");
    }

private:
    PluginChain chain_;
    std::optional<QString> draftName_;
    QString effectQuery_;
};

} // namespace orvane
