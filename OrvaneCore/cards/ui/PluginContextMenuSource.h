#pragma once
// The one source of the plug-in context menu for every view of the library: cards, table rows,
// the cover flow, the rack and the quick panel. It completes the menu's collaborators with the
// merge panel, so every view offers the same items for the same family.

#include "OrvaneCore/cards/PluginContextMenu.h"

namespace orvane {

class PluginContextMenuSource {
public:
    // Members left unset take the view's own (`fallback`), then the shared instances; an unset
    // merge panel is FormatMergeView's on the library, format links and journal.
    explicit PluginContextMenuSource(PluginContextMenu::Collaborators collaborators = {},
                                     const PluginContextMenu::Collaborators& fallback = {});

    // A view's own stores as a fallback.
    static PluginContextMenu::Collaborators viewStores(HiddenItemsStore& hidden, FavoritesStore& favorites,
                                                       FavoriteGroupsStore& groups, PluginVariantStore& variants,
                                                       PluginFormatPreference& formats, InsertionCenter& insertion,
                                                       ThumbnailStore* thumbnails);

    // The menu of `plugin`, shown for the card of `family`.
    QList<platform::MenuItem> operator()(const AudioPlugin& plugin, const PluginFamily& family) const;

    const PluginContextMenu::Collaborators& collaborators() const { return collaborators_; }

private:
    PluginContextMenu::Collaborators collaborators_;
};

} // namespace orvane
