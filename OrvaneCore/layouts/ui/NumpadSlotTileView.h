#pragma once
// One tile of the number-pad bar: draws its slot, inserts on a click, takes a dropped component
// key and opens its menu, built when it opens. The bar makes the tiles again on every change.

#include "OrvaneCore/layouts/NumpadBarLook.h"
#include "OrvaneCore/layouts/NumpadSlotTile.h"
#include "platform/ui/ElidedLines.h"

#include <QWidget>
#include <functional>
#include <memory>

class QToolButton;

namespace orvane {

class FavoritesStore;
class PluginThumbnail;
class ThumbnailStore;

class NumpadSlotTileView : public QWidget {
    Q_OBJECT

public:
    struct Context {
        NumpadSlotsStore& store;
        const PluginLibrary& library;
        const FavoritesStore& favorites;
        ThumbnailStore& thumbnails;
        NumpadSlotTile::Insert insert;
        std::function<QString()> dawName;
    };

    NumpadSlotTileView(NumpadSlotTile tile, const NumpadBarLook& look, Context context, QWidget* parent = nullptr);
    ~NumpadSlotTileView() override;

    const NumpadSlotTile& tile() const { return tile_; }
    bool isHovering() const { return hovering_; }
    bool isDropTarget() const { return dropTarget_; }
    QToolButton* clearButton() const { return clearButton_; }
    // The menu that a right click opens.
    QList<platform::MenuItem> menuItems() const;

    QSize sizeHint() const override;
    // The name as drawn under the picture at the tile's width, and its font.
    platform::ElidedLines::Shrunk shownName() const;
    QStringList nameLines() const { return shownName().lines; }
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setHovering(bool hovering);
    void setDropTarget(bool dropTarget);
    QRectF pictureRect() const;
    QFont nameFont() const;

    NumpadSlotTile tile_;
    NumpadBarLook look_;
    Context context_;
    std::unique_ptr<PluginThumbnail> thumbnail_;
    QToolButton* clearButton_;
    bool hovering_ = false;
    bool dropTarget_ = false;
    bool pressed_ = false;
};

} // namespace orvane
