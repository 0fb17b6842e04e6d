/*
 * Completes a view's menu collaborators once, at construction, then builds the menu from that
 * fixed set on each call. The set holds pointers it does not own, so the stores behind them must
 * outlive this object.
 */
#include "OrvaneCore/cards/ui/PluginContextMenuSource.h"

namespace orvane {

PluginContextMenuSource::PluginContextMenuSource(PluginContextMenu::Collaborators collaborators,
                                                 const PluginContextMenu::Collaborators& fallback)
    : collaborators_(std::move(collaborators)) {
    // The parameter has been moved from by now, so the merge reads and writes the member instead.
    PluginContextMenu::Collaborators& c = collaborators_;
    // Binding to the pointer itself lets one helper fill members of different store types in
    // place. With `hidden` set by the caller and `hidden` and `favorites` set in the fallback, the
    // caller's `hidden` stays and only `favorites` is taken over.
    const auto orFallback = [](auto*& member, auto* other) {
        if (!member)
            member = other;
    };
    orFallback(c.insertion, fallback.insertion);
    orFallback(c.typeOverrides, fallback.typeOverrides);
    orFallback(c.favorites, fallback.favorites);
    orFallback(c.groups, fallback.groups);
    orFallback(c.chains, fallback.chains);
    orFallback(c.hidden, fallback.hidden);
    orFallback(c.variants, fallback.variants);
    orFallback(c.formats, fallback.formats);
    orFallback(c.thumbnails, fallback.thumbnails);
    orFallback(c.capture, fallback.capture);
    orFallback(c.workspace, fallback.workspace);
    orFallback(c.clipboard, fallback.clipboard);
    orFallback(c.formatLinks, fallback.formatLinks);
    orFallback(c.library, fallback.library);
    if (!c.captureOne)
        c.captureOne = fallback.captureOne;
    if (!c.promptImport)
        c.promptImport = fallback.promptImport;
    if (!c.openMergePanel)
        c.openMergePanel = fallback.openMergePanel;
    if (!c.numpadMenu)
        c.numpadMenu = fallback.numpadMenu;
}

// Takes addresses without copying any store. `thumbnails` is a pointer because it may be null, and
// a null one stays unset here.
PluginContextMenu::Collaborators
PluginContextMenuSource::viewStores(HiddenItemsStore& hidden, FavoritesStore& favorites, FavoriteGroupsStore& groups,
                                    PluginVariantStore& variants, PluginFormatPreference& formats,
                                    InsertionCenter& insertion, ThumbnailStore* thumbnails) {
    return {.insertion = &insertion,
            .favorites = &favorites,
            .groups = &groups,
            .hidden = &hidden,
            .variants = &variants,
            .formats = &formats,
            .thumbnails = thumbnails};
}

QList<platform::MenuItem> PluginContextMenuSource::operator()(const AudioPlugin& plugin,
                                                              const PluginFamily& family) const {
    return PluginContextMenu::items(plugin, family, collaborators_);
}

} // namespace orvane
