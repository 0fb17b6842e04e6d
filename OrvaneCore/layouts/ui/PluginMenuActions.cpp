#include "OrvaneCore/layouts/ui/PluginMenuActions.h"

#include "OrvaneCore/favorites/NumpadSlotsStore.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/layouts/NumpadAssignMenu.h"
#include "OrvaneCore/layouts/ui/FormatMergeView.h"
#include "OrvaneCore/matching/FormatLinkStore.h"
#include "platform/OrShared.h"

namespace orvane {

PluginContextMenu::Collaborators PluginMenuActions::completed(PluginContextMenu::Collaborators collaborators,
                                                              NumpadSlotsStore* numpad, PluginLibrary* library) {
    PluginContextMenu::Collaborators& c = collaborators;
    if (!c.library)
        c.library = library;
    // Without a library the menu offers no correction, so no merge either.
    if (!c.openMergePanel && c.library) {
        c.openMergePanel = [library = c.library, links = c.formatLinks,
                            journal = c.insertion](const PluginFamily& card) {
            FormatMergeView::openPanel(card, *library, platform::orShared(links), platform::orShared(journal));
        };
    }
    if (!c.numpadMenu) {
        // The store is reached when the menu is built, as the menu's own stores are.
        c.numpadMenu = [numpad](const AudioPlugin& plugin) {
            return NumpadAssignMenu::submenu(plugin, platform::orShared(numpad));
        };
    }
    return collaborators;
}

} // namespace orvane
