/*
 * Resolves each store once, to the one given or the shared instance, and forwards a view's
 * gestures to them. Both pickers and the context menu end in `openMenu`, while drags go through
 * `PluginDrag`; a function given in the collaborators replaces the real popup or drag. The stores
 * and the view are held by reference and must outlive this object.
 */
#include "OrvaneCore/cards/ui/PluginViewActions.h"

#include "OrvaneCore/cards/FamilyVariantMenuItems.h"
#include "OrvaneCore/cards/FormatMenuItems.h"
#include "OrvaneCore/cards/HiddenBadge.h"
#include "OrvaneCore/cards/ui/PluginDrag.h"
#include "OrvaneCore/favorites/FavoriteGroupsStore.h"
#include "OrvaneCore/favorites/FavoritesStore.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/library/PluginVariantStore.h"
#include "OrvaneCore/model/PluginFormatPreference.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "platform/MainQueue.h"
#include "platform/OrShared.h"
#include "platform/ui/MenuAdapter.h"

#include <QWidget>
#include <QtMath>

namespace orvane {

// Members are initialised in the order the class declares them, so the stores must stay declared
// above `menu_`, which is built from them here. The thumbnail store is passed on as the caller's
// pointer, not the resolved one, so a null stays unset in the menu's set.
PluginViewActions::PluginViewActions(const Collaborators& collaborators, QWidget& view)
    : view_(view), hidden_(platform::orShared(collaborators.hidden)),
      favorites_(platform::orShared(collaborators.favorites)), groups_(platform::orShared(collaborators.groups)),
      variants_(platform::orShared(collaborators.variants)), formats_(platform::orShared(collaborators.formats)),
      thumbnails_(platform::orShared(collaborators.thumbnails)),
      insertion_(platform::orShared(collaborators.insertion)), queue_(platform::orShared(collaborators.queue)),
      // The menu reaches the same stores as the view.
      menu_(collaborators.menu, PluginContextMenuSource::viewStores(hidden_, favorites_, groups_, variants_, formats_,
                                                                    insertion_, collaborators.thumbnails)),
      showMenu_(collaborators.showMenu), startDrag_(collaborators.startDrag) {}

void PluginViewActions::insert(const AudioPlugin& plugin) const {
    insertion_.insert(plugin);
}

void PluginViewActions::move(const FavoriteOrderArrows& arrows, int offset) const {
    arrows.move(offset, favorites_, groups_);
}

// `rect` is in the coordinates of `viewport`, hence the mapping to global ones. The bottom is
// rounded up so that the menu does not cover the picker's last row of pixels: a left of 10.4 and a
// bottom of 50.2 give the point (10, 51).
void PluginViewActions::openPicker(Picker picker, const PluginFamily& family, const QRectF& rect,
                                   const QWidget& viewport) const {
    openMenu(picker == Picker::variant ? FamilyVariantMenuItems::items(family, variants_, formats_, insertion_)
                                       : FormatMenuItems::items(family, variants_, formats_, insertion_),
             viewport.mapToGlobal(QPoint(qRound(rect.left()), qCeil(rect.bottom()))));
}

void PluginViewActions::clickHiddenBadge(const AudioPlugin& plugin, HiddenItemsStore::Reason reason,
                                         const PluginFamily& family) const {
    HiddenBadge{.plugin = plugin, .reason = reason, .family = family}.click(hidden_);
}

// The items are built afresh on each call.
void PluginViewActions::openContextMenu(const AudioPlugin& plugin, const PluginFamily& family,
                                        const QPoint& global) const {
    openMenu(menu_(plugin, family), global);
}

// Without `startDrag_` this returns only once the drag has ended.
void PluginViewActions::drag(const AudioPlugin& plugin) const {
    PluginDrag::start(view_, plugin, startDrag_);
}

void PluginViewActions::openMenu(const QList<platform::MenuItem>& items, const QPoint& global) const {
    // An empty list opens nothing and does not reach `showMenu_` either.
    if (items.isEmpty())
        return;
    if (showMenu_) {
        showMenu_(items, global);
        return;
    }
    platform::MenuAdapter::popup(items, global, &view_);
}

} // namespace orvane
