/*
 * Turns the library's current filters into the header's title and chips. The title names one
 * filter, the first that matches, while the chips show every one that is set, each with a function
 * that clears just that filter on the library. Nothing is kept here, so both must be asked for
 * again after a filter changes.
 */
#include "OrvaneCore/shell/LibraryHeader.h"

#include "OrvaneCore/cards/PluginTypeColor.h"
#include "OrvaneCore/favorites/FavoriteGroupsStore.h"
#include "OrvaneCore/library/PluginLibrary.h"

namespace orvane {

QString LibraryHeader::title(const PluginLibrary& library, const FavoriteGroupsStore& groups) {
    // The order of the tests is the priority: with both a maker and a type selected, the title is
    // the maker's name and the type shows only as a chip.
    if (library.selectedManufacturer())
        return *library.selectedManufacturer();
    if (library.selectedType())
        return library.selectedType()->label() + u's';
    if (const std::optional<FavoriteGroup> group = library.selectedGroup())
        return groups.pathName(group->id);
    if (library.favoritesOnly())
        return QStringLiteral("Favoris");
    return QStringLiteral("Tous les plugins");
}

QList<LibraryHeader::Chip> LibraryHeader::chips(PluginLibrary& library, const FavoriteGroupsStore& groups) {
    // The remove functions hold the library by reference and must not outlive it.
    QList<Chip> chips;
    if (const std::optional<PluginType> type = library.selectedType()) {
        chips.append(
            {type->label(), PluginTypeColor::of(*type), [&library] { library.setSelectedType(std::nullopt); }});
    }
    if (library.selectedManufacturer()) {
        chips.append({*library.selectedManufacturer(), accentColor(),
                      [&library] { library.setSelectedManufacturer(std::nullopt); }});
    }
    if (library.favoritesOnly())
        chips.append({QStringLiteral("★ Favoris"), Qt::yellow, [&library] { library.setFavoritesOnly(false); }});
    if (const std::optional<FavoriteGroup> group = library.selectedGroup()) {
        chips.append({QStringLiteral("★ ") + groups.pathName(group->id), Qt::yellow,
                      [&library] { library.setSelectedGroupID(std::nullopt); }});
    }
    if (library.showHidden()) {
        // With nothing hidden there is no chip, even though showHidden() is still on.
        if (const int hidden = library.hiddenFamilyCount(); hidden > 0) {
            chips.append({QStringLiteral("Masqués affichés (%1)").arg(hidden), PluginTypeColor::systemGray(),
                          [&library] { library.setShowHidden(false); }});
        }
    }
    return chips;
}

bool LibraryHeader::showsSortPicker(const PluginLibrary& library) {
    // The same scope that LibraryLayout::reorderContext() needs, so the picker shows only where a
    // favourite order applies.
    return library.favoriteOrderScope().has_value();
}

QString LibraryHeader::hiddenItemsHelp(int hidden) {
    const QString first = hidden < 2 ? QStringLiteral("Cliquer pour afficher le plugin masqué")
                                     : QStringLiteral("Cliquer pour afficher les %1 plugins masqués").arg(hidden);
    return first + QStringLiteral(" · flèche : gérer les éléments masqués");
}

} // namespace orvane
