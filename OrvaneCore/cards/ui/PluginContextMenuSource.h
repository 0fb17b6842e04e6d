#pragma once
// The one source of the plug-in context menu for every view of the library: cards, table rows,
// the cover flow, the rack and the quick panel. Every view given the same collaborators offers
// the same items for the same family; the actions reaching the windows come with them.

#include "OrvaneCore/cards/PluginContextMenu.h"

namespace orvane {

class PluginContextMenuSource {
public:
    // Members left unset take the view's own (`fallback`), then the shared instances.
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
