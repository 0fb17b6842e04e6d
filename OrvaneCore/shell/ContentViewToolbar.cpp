/*
 * Builds the texts, symbols and menus of the toolbar from plain values, keeping nothing between
 * calls. The item functions turn a mode or count into a label, symbol, tooltip and size. The menu
 * functions read a state once and copy the callbacks and flags their closures use, so a menu shows
 * the state it was built from and has to be built again after a change. Counts and the running
 * capture decide which entries are enabled, and other flags decide which entries exist.
 */
#include "OrvaneCore/shell/ContentViewToolbar.h"

#include "family/French.h"

namespace orvane {

using platform::MenuItem;

ContentViewToolbar::Item ContentViewToolbar::quickSearch() {
    return {QStringLiteral("Recherche rapide"), QStringLiteral("rectangle.and.text.magnifyingglass"),
            QString::fromUtf8("Ouvrir le panneau flottant (⌥ Espace)")};
}

// Only the symbol tells whether the filter is on; label and tooltip stay the same. The touch mode
// goes into the last field, large.
ContentViewToolbar::Item ContentViewToolbar::favoritesToggle(bool favoritesOnly, bool touchMode) {
    return {QStringLiteral("Favoris uniquement"), favoritesOnly ? QStringLiteral("star.fill") : QStringLiteral("star"),
            QStringLiteral("Afficher uniquement les favoris"), touchMode};
}

// The count stays in the label in both states, even at 0. With 3 families and showHidden false the
// item reads "Afficher les masqués (3)" with the struck-out eye, and its tooltip speaks of 3
// plugins; with showHidden true the tooltip no longer depends on the count.
ContentViewToolbar::Item ContentViewToolbar::hiddenItems(int hiddenFamilies, bool showHidden) {
    return {QString::fromUtf8("Afficher les masqués (%1)").arg(hiddenFamilies),
            showHidden ? QStringLiteral("eye") : QStringLiteral("eye.slash"),
            showHidden
                ? QString::fromUtf8("Les plugins masqués sont affichés en transparence — cliquer pour les cacher")
                : hiddenItemsHelp(hiddenFamilies)};
}

QString ContentViewToolbar::hiddenItemsHelp(int hiddenFamilies) {
    // 0 and 1 both take the singular, as French does; 2 is the first count put into the text.
    const QString click = hiddenFamilies < 2
                              ? QString::fromUtf8("Cliquer pour afficher le plugin masqué")
                              : QString::fromUtf8("Cliquer pour afficher les %1 plugins masqués").arg(hiddenFamilies);
    return click + QString::fromUtf8(" · flèche : gérer les éléments masqués");
}

ContentViewToolbar::Item ContentViewToolbar::numpadToggle(bool touchMode) {
    return {QString::fromUtf8("Pavé numérique"), QStringLiteral("number.square"),
            QString::fromUtf8("Afficher la barre d'accès rapide du pavé numérique (0–9 ; le 0 correspond au 10e "
                              "emplacement)"),
            touchMode};
}

// The name is appended rather than passed through arg(), so a percent sign in it stays as it is.
ContentViewToolbar::Item ContentViewToolbar::stripCleanup(const QString& dawName, bool touchMode) {
    return {QStringLiteral("Nettoyer la tranche"), QStringLiteral("xmark.bin"),
            QString::fromUtf8("Nettoyer la tranche de la piste sélectionnée dans ") + dawName, touchMode};
}

// The item's own size follows the mode it switches, so it grows as soon as the mode is on.
ContentViewToolbar::Item ContentViewToolbar::touchModeToggle(bool touchMode) {
    return {QStringLiteral("Mode Tactile / iPad"),
            touchMode ? QStringLiteral("hand.tap.fill") : QStringLiteral("hand.tap"),
            touchMode ? QString::fromUtf8("Mode Tactile activé : un simple toucher insère le plugin · cibles agrandies "
                                          "(Sidecar)")
                      : QString::fromUtf8("Mode Tactile / iPad : insérer d'un simple toucher et agrandir les cibles "
                                          "(Sidecar)"),
            touchMode};
}

// The symbol is left empty here; each segment gets its own from layoutSegment().
ContentViewToolbar::Item ContentViewToolbar::display() {
    return {QStringLiteral("Affichage"),
            {},
            QStringLiteral("Grille visuelle, liste, Cover Flow (carrousel) ou Rack Studio")};
}

// The returned help is empty and large stays false. These titles and symbols equal those of
// LayoutMode, so a change to one has to be made in the other to keep them alike.
ContentViewToolbar::Item ContentViewToolbar::layoutSegment(LibraryLayout layout) {
    switch (layout) {
    case LibraryLayout::grid:
        return {QStringLiteral("Grille"), QStringLiteral("square.grid.2x2")};
    case LibraryLayout::list:
        return {QStringLiteral("Liste"), QStringLiteral("list.bullet")};
    case LibraryLayout::coverFlow:
        return {QStringLiteral("Cover Flow"), QStringLiteral("rectangle.split.3x1")};
    case LibraryLayout::rack:
        break;
    }
    // Reached by rack through its break, so the function returns on every path without a default
    // label.
    return {QStringLiteral("Rack Studio"), QStringLiteral("server.rack")};
}

ContentViewToolbar::Item ContentViewToolbar::thumbnailSize() {
    return {QStringLiteral("Taille des vignettes"), QStringLiteral("photo"), QStringLiteral("Taille des vignettes")};
}

ContentViewToolbar::Item ContentViewToolbar::visuals() {
    return {QStringLiteral("Visuels"), QStringLiteral("camera.viewfinder"), QStringLiteral("Visuels des plugins")};
}

ContentViewToolbar::Item ContentViewToolbar::rescan() {
    return {QStringLiteral("Rescanner"), QStringLiteral("arrow.clockwise"),
            QString::fromUtf8("Rescanner les dossiers Components (⌘R)")};
}

// Order of the entries: the toggle for hidden items, one toggle per entry of natives, a divider,
// then the two commands. With no natives the divider follows the first toggle directly.
QList<MenuItem> ContentViewToolbar::hiddenItemsMenu(const HiddenItemsState& state) {
    QList<MenuItem> items = {MenuItem::toggle(QString::fromUtf8("Afficher les masqués (%1)").arg(state.hiddenFamilies),
                                              state.showHidden, [set = state.setShowHidden, on = state.showHidden] {
                                                  // Sends the opposite of the value held when the menu
                                                  // was built, not of the current one: built with
                                                  // showHidden true, the entry sends false each time
                                                  // it is chosen.
                                                  if (set)
                                                      set(!on);
                                              })};
    for (const Toggle& toggle : state.natives) {
        // Copies set and isOn, since the closure may run long after state is gone; an unset
        // callback makes the entry do nothing.
        items.append(MenuItem::toggle(toggle.title, toggle.isOn, [set = toggle.set, on = toggle.isOn] {
            if (set)
                set(!on);
        }));
    }
    items.append(MenuItem::separator());
    items.append(MenuItem::button(QString::fromUtf8("Gérer les éléments masqués…"), state.manage));
    MenuItem showAll = MenuItem::button(QString::fromUtf8("Tout réafficher"), state.showAll);
    // Follows nothingHidden rather than hiddenFamilies == 0. The flag starts as true, so a state
    // left at its defaults gives a disabled entry.
    showAll.enabled = !state.nothingHidden;
    items.append(showAll);
    return items;
}

// Keeps the order of cleanups; an empty list gives an empty menu, without a divider.
QList<MenuItem> ContentViewToolbar::stripCleanupMenu(const QList<StripCleanup>& cleanups,
                                                     const std::function<void(StripCleanup)>& clean) {
    QList<MenuItem> items;
    for (const StripCleanup cleanup : cleanups) {
        // The capture copies clean although it arrives as a reference, so the button does not
        // depend on the caller's function object staying alive.
        MenuItem item = MenuItem::button(cleanup.title(), [clean, cleanup] {
            if (clean)
                clean(cleanup);
        });
        item.symbol = cleanup.symbolName();
        // The divider goes in just before this entry wherever it stands, so the list should hold
        // it last: two others followed by all give button, button, divider, destructive button.
        if (cleanup == StripCleanup::all) {
            items.append(MenuItem::separator());
            item.destructive = true;
        }
        items.append(item);
    }
    return items;
}

// Captures come first, then the folders, then the deletions, and last a note when hiddenNote is
// set. The two clear entries share one callback and differ only in the flag they pass.
QList<MenuItem> ContentViewToolbar::visualsMenu(const VisualsState& state) {
    QList<MenuItem> items;
    // This entry is not tied to isCapturing, unlike the DAW capture and the clear entries below.
    items.append(MenuItem::button(
        state.filterLabel ? QString::fromUtf8("Capturer automatiquement les visuels (%1)…").arg(*state.filterLabel)
                          : QString::fromUtf8("Capturer automatiquement les visuels…"),
        state.captureAutomatically));
    if (state.hasDAWCapture) {
        // arg() belongs to the last literal only, so the count is filled in before the name is
        // joined and a percent sign in dawName cannot be taken for a placeholder.
        MenuItem daw =
            MenuItem::button(QStringLiteral("Capturer via ") + state.dawName +
                                 QString::fromUtf8(" (natifs, échecs et visuels manquants)… (%1)").arg(state.dawCount),
                             state.captureThroughDAW);
        daw.enabled = state.dawCount > 0 && !state.isCapturing;
        // The tooltip looks at the count alone: during a capture with dawCount 4 the entry is
        // disabled but still explains what it would load, while 0 says that nothing is left to
        // capture.
        daw.help = state.dawCount > 0
                       ? QStringLiteral("Charge un par un dans ") + state.dawName +
                             QString::fromUtf8(" les plugins natifs sans visuel, les plugins en échec hors ") +
                             state.dawShortName +
                             QString::fromUtf8(" et les plugins sans visuel. Les plugins qui ont déjà un visuel ne "
                                               "sont pas recapturés.")
                       : QString::fromUtf8("Tous les plugins visibles qui peuvent être chargés dans ") + state.dawName +
                             QString::fromUtf8(" ont un visuel.");
        items.append(daw);
    }
    // Three outcomes: a shared folder alone, a shared folder plus the native one when there is a
    // native catalogue, or just the own folder. In the last two, openOwnFolder is the callback,
    // under a different label.
    if (state.usesSharedFolder) {
        items.append(MenuItem::button(QString::fromUtf8("Ouvrir le dossier des visuels (commun aux apps Orvane)"),
                                      state.openSharedFolder));
        if (state.hasNativeCatalog)
            items.append(MenuItem::button(QString::fromUtf8("Ouvrir le dossier des visuels natifs ") +
                                              French::de(state.dawShortName),
                                          state.openOwnFolder));
    } else {
        items.append(MenuItem::button(QStringLiteral("Ouvrir le dossier des visuels"), state.openOwnFolder));
    }
    items.append(MenuItem::separator());
    // False asks for all pictures, true below for those of other makers only. Each entry checks
    // its own count, so with 5 pictures in all and 0 from others only this one is enabled, and
    // neither is during a capture.
    MenuItem all = MenuItem::button(QString::fromUtf8("Effacer tous les visuels… (%1)").arg(state.clearAllCount),
                                    [clear = state.clear] {
                                        if (clear)
                                            clear(false);
                                    });
    all.enabled = state.clearAllCount > 0 && !state.isCapturing;
    items.append(all);
    MenuItem others =
        MenuItem::button(QString::fromUtf8("Effacer les visuels des plugins tiers… (%1)").arg(state.clearOthersCount),
                         [clear = state.clear] {
                             if (clear)
                                 clear(true);
                         });
    others.enabled = state.clearOthersCount > 0 && !state.isCapturing;
    items.append(others);
    if (state.hiddenNote) {
        items.append(MenuItem::separator());
        items.append(MenuItem::text(QString::fromUtf8("Plugins visibles uniquement — ") + *state.hiddenNote));
    }
    return items;
}

} // namespace orvane
