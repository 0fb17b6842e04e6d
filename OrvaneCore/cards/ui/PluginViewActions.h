#pragma once
// What the library's plug-in views (the card grid and the table) do with a family, whatever
// paints it: the stores they read and act on, and the star, the favourite-order arrows, the
// variant and format pickers' menus, the hidden badge, the insertion, the context menu and the
// drag. Each view holds one, made from its collaborators.

#include "OrvaneCore/cards/FavoriteOrderArrows.h"
#include "OrvaneCore/cards/PluginContextMenu.h"
#include "OrvaneCore/cards/ui/PluginContextMenuSource.h"
#include "OrvaneCore/library/HiddenItemsStore.h"
#include "platform/MenuItem.h"

#include <QPixmap>
#include <QPoint>
#include <QRectF>
#include <functional>

class QWidget;

namespace orvane {

class FavoriteGroupsStore;
class FavoritesStore;
class InsertionCenter;
class PluginFormatPreference;
class PluginVariantStore;
class ThumbnailStore;

namespace platform {
class MainQueue;
class UserDefaults;
} // namespace platform

class PluginViewActions {
public:
    // A null member or an unset function stands for the shared instance or the widgets' own way.
    struct Collaborators {
        HiddenItemsStore* hidden = nullptr;
        FavoritesStore* favorites = nullptr;
        FavoriteGroupsStore* groups = nullptr;
        PluginVariantStore* variants = nullptr;
        PluginFormatPreference* formats = nullptr;
        ThumbnailStore* thumbnails = nullptr;
        InsertionCenter* insertion = nullptr;
        // The card grid's "gridCardWidth" and "touchMode"; the table is told its touch mode.
        const platform::UserDefaults* defaults = nullptr;
        platform::MainQueue* queue = nullptr;
        // What the context menu acts through; its stores default to the ones above.
        PluginContextMenu::Collaborators menu{};
        // Pops a menu up at a global position; a QMenu by default.
        std::function<void(const QList<platform::MenuItem>&, const QPoint&)> showMenu{};
        // Drags a text with a picture; a QDrag by default.
        std::function<void(const QString&, const QPixmap&)> startDrag{};
    };

    enum class Picker { variant, format };

    // `view` is the widget menus and drags start from.
    PluginViewActions(const Collaborators& collaborators, QWidget& view);

    HiddenItemsStore& hidden() const { return hidden_; }
    FavoritesStore& favorites() const { return favorites_; }
    PluginVariantStore& variants() const { return variants_; }
    PluginFormatPreference& formats() const { return formats_; }
    ThumbnailStore& thumbnails() const { return thumbnails_; }
    platform::MainQueue& queue() const { return queue_; }

    void insert(const AudioPlugin& plugin) const;
    // One place up (-1) or down (1) in the favourite order.
    void move(const FavoriteOrderArrows& arrows, int offset) const;
    // The picker's menu, under the picker's rectangle in `viewport`.
    void openPicker(Picker picker, const PluginFamily& family, const QRectF& rect, const QWidget& viewport) const;
    // Removes the cause of the hiding.
    void clickHiddenBadge(const AudioPlugin& plugin, HiddenItemsStore::Reason reason, const PluginFamily& family) const;
    void openContextMenu(const AudioPlugin& plugin, const PluginFamily& family, const QPoint& global) const;
    void drag(const AudioPlugin& plugin) const;

private:
    void openMenu(const QList<platform::MenuItem>& items, const QPoint& global) const;

    QWidget& view_;
    HiddenItemsStore& hidden_;
    FavoritesStore& favorites_;
    FavoriteGroupsStore& groups_;
    PluginVariantStore& variants_;
    PluginFormatPreference& formats_;
    ThumbnailStore& thumbnails_;
    InsertionCenter& insertion_;
    platform::MainQueue& queue_;
    PluginContextMenuSource menu_;
    std::function<void(const QList<platform::MenuItem>&, const QPoint&)> showMenu_;
    std::function<void(const QString&, const QPixmap&)> startDrag_;
};

} // namespace orvane
