#pragma once
// The plug-in context menu's actions that reach past the cards: the format merge panel and the
// number-pad submenu. Whoever builds a menu for the app's windows (the library screen, the quick
// panel, a cover flow or rack left without one) completes its collaborators here.

#include "OrvaneCore/cards/PluginContextMenu.h"

namespace orvane {

class NumpadSlotsStore;

class PluginMenuActions {
public:
    PluginMenuActions() = delete;

    // Sets what is left unset: the library to `library`; the merge panel on the library, the
    // format links and the journal (the shared links and journal when null); the number-pad
    // submenu on `numpad` (the shared store when null).
    static PluginContextMenu::Collaborators completed(PluginContextMenu::Collaborators collaborators,
                                                      NumpadSlotsStore* numpad = nullptr,
                                                      PluginLibrary* library = nullptr);
};

} // namespace orvane
