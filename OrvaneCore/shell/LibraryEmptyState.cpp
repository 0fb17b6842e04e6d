/*
 * Picks the sentence and the buttons for an empty listing from the library's filters and hidden
 * count; the buttons, when run, change the library itself.
 */
#include "OrvaneCore/shell/LibraryEmptyState.h"

#include "OrvaneCore/library/PluginLibrary.h"

namespace orvane {

QString LibraryEmptyState::description(const PluginLibrary& library) {
    // Tested first, because with no plug-in at all neither a filter nor a group explains the empty
    // list.
    if (library.plugins().isEmpty())
        return QStringLiteral("Aucun Audio Unit trouvé dans les dossiers Components.");
    if (library.selectedGroup() && !library.hasActiveFilters())
        return QStringLiteral("Ce groupe est vide : glissez-y des plugins, ou clic droit › « Ajouter au groupe… ».");
    QString text = QStringLiteral("Aucun résultat pour ces filtres.");
    if (!library.showHidden()) {
        // The singular holds below 2: 1 gives " 1 plugin masqué.", 3 gives " 3 plugins masqués.".
        if (const int hidden = library.hiddenFamilyCount(); hidden > 0) {
            text += hidden < 2 ? QStringLiteral(" %1 plugin masqué.").arg(hidden)
                               : QStringLiteral(" %1 plugins masqués.").arg(hidden);
        }
    }
    return text;
}

QList<LibraryEmptyState::Action> LibraryEmptyState::actions(PluginLibrary& library) {
    // The actions hold the library by reference, so it must outlive them.
    QList<Action> actions;
    if (library.hasAnyActiveFilter())
        actions.append({QStringLiteral("Réinitialiser les filtres"), [&library] { library.resetFilters(); }});
    if (!library.showHidden() && library.hiddenFamilyCount() > 0)
        actions.append({QStringLiteral("Afficher les masqués"), [&library] { library.setShowHidden(true); }});
    return actions;
}

} // namespace orvane
