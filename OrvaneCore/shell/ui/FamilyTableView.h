#pragma once
// The library's "list" layout: a table of the listed families over FamilyTableModel, painted by
// FamilyTableDelegate with fixed-height rows. Its selection (by family id) and scroll position
// survive a reset. Gestures: in touch mode a click inserts the row's plug-in and the selection
// empties right after; a double click inserts the clicked row's, Return the current row's; a
// right click opens the menu of the row under the pointer; a row drags its plug-in's key.

#include "OrvaneCore/cards/CardPictures.h"
#include "OrvaneCore/cards/FavoriteReorderContext.h"
#include "OrvaneCore/cards/PluginContextMenu.h"
#include "OrvaneCore/cards/ui/PluginContextMenuSource.h"
#include "OrvaneCore/shell/FamilyTableModel.h"
#include "platform/MainQueue.h"
#include "platform/MenuItem.h"

#include <QPixmap>
#include <QTableView>
#include <functional>
#include <optional>

namespace orvane {

class FamilyTableDelegate;
class FavoriteGroupsStore;
class FavoritesStore;
class HiddenItemsStore;
class InsertionCenter;
class PluginFormatPreference;
class PluginVariantStore;
class ThumbnailStore;

class FamilyTableView : public QTableView {
    Q_OBJECT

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
        platform::MainQueue* queue = nullptr;
        PluginContextMenu::Collaborators menu{};
        std::function<void(const QList<platform::MenuItem>&, const QPoint&)> showMenu{};
        std::function<void(const QString&, const QPixmap&)> startDrag{};
    };

    explicit FamilyTableView(const Collaborators& collaborators, QWidget* parent = nullptr);
    ~FamilyTableView() override;

    // The listed families; with a context their order is the manual one and "Ordre" shows.
    void setFamilies(const QList<PluginFamily>& families, const std::optional<FavoriteReorderContext>& context,
                     bool touchMode);
    const FamilyTableModel& table() const { return model_; }
    QStringList selectedIDs() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void updateGeometries() override;

private:
    void insertRow(int row);
    // "Nom" takes the width the other columns leave, and never less than its minimum: a
    // narrower table scrolls sideways.
    void fitNameColumn();
    void applyColumns();
    void openMenu(const QList<platform::MenuItem>& items, const QPoint& global);

    HiddenItemsStore& hidden_;
    FavoritesStore& favorites_;
    FavoriteGroupsStore& groups_;
    PluginVariantStore& variants_;
    PluginFormatPreference& formats_;
    InsertionCenter& insertion_;
    platform::MainQueue& queue_;
    PluginContextMenuSource menu_;
    std::function<void(const QList<platform::MenuItem>&, const QPoint&)> showMenu_;
    std::function<void(const QString&, const QPixmap&)> startDrag_;
    FamilyTableModel model_;
    CardPictures smallPictures_;
    CardPictures largePictures_;
    FamilyTableDelegate* delegate_;
    std::optional<FavoriteReorderContext> context_;
    std::optional<std::pair<int, QPoint>> dragStart_;
};

} // namespace orvane
