#pragma once
// Paints the library table's cells with the card building blocks' painters, no widget per cell:
// the star, the order arrows, the picture, the name with its type symbol, pickers and hidden
// mark, the type badge and the texts; a hidden family's row at 45 %. Also tells which control
// of a cell a point hits, for the table's clicks.

#include "OrvaneCore/cards/CapsuleLabel.h"
#include "OrvaneCore/cards/CardPictures.h"
#include "OrvaneCore/cards/FavoriteOrderArrows.h"
#include "OrvaneCore/cards/FavoriteReorderContext.h"
#include "OrvaneCore/cards/FavoriteStar.h"
#include "OrvaneCore/library/HiddenItemsStore.h"
#include "OrvaneCore/library/PluginVariantStore.h"
#include "OrvaneCore/shell/FamilyTableModel.h"

#include <QStyledItemDelegate>
#include <optional>

namespace orvane {

class FamilyTableDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    enum class Part { none, star, arrowUp, arrowDown, arrows, variantPicker, formatPicker, hiddenBadge };

    // Pictures at 120 pixels, and at 200 in touch mode.
    FamilyTableDelegate(const HiddenItemsStore& hidden, FavoritesStore& favorites, PluginVariantStore& variants,
                        CardPictures& pictures, CardPictures& touchPictures, QObject* parent = nullptr);

    void setTouchMode(bool touchMode) { touchMode_ = touchMode; }
    bool touchMode() const { return touchMode_; }
    void setReorderContext(const std::optional<FavoriteReorderContext>& context) { context_ = context; }
    static int rowHeight(bool touchMode) { return touchMode ? 56 : 38; }
    // The widths the columns after the name need to show the values of the model's rows whole,
    // the makers and versions at most at their column's ideal width.
    struct ContentWidths {
        qreal manufacturer = 0;
        qreal type = 0;
        qreal version = 0;
        qreal location = 0;
        // 0 for the other columns.
        qreal of(FamilyTableModel::Column column) const;
        bool operator==(const ContentWidths&) const = default;
    };
    ContentWidths contentWidths(const FamilyTableModel& model) const;

    FavoriteStar star(const PluginFamily& family) const;
    FavoriteOrderArrows arrows(const PluginFamily& family) const;
    // The control under `point` in the cell `cell` of the row's family, and its rectangle.
    std::pair<Part, QRectF> hit(const FamilyTableModel& model, const QModelIndex& index, const QRect& cell,
                                QPointF point) const;
    // The name as the name cell `cell` shows it, cut short when the cell is too narrow.
    QString shownName(const PluginFamily& family, const QRect& cell) const { return nameCell(family, cell).name; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    struct Placed {
        Part part;
        QRectF rect;
        CapsuleLabel label; // as drawn, its text perhaps shortened
    };
    struct NameCell {
        QString name; // elided to leave room for the controls
        QRectF nameRect;
        QList<Placed> controls; // left to right after the name
    };
    // The pickers and the hidden mark that follow the name.
    QList<std::pair<Part, CapsuleLabel>> nameControls(const PluginFamily& family) const;
    // The name cell laid out: the pickers and the hidden mark keep their room, the name gets the rest.
    NameCell nameCell(const PluginFamily& family, const QRect& cell) const;

    const HiddenItemsStore& hidden_;
    FavoritesStore& favorites_;
    PluginVariantStore& variants_;
    CardPictures& pictures_;
    CardPictures& touchPictures_;
    bool touchMode_ = false;
    std::optional<FavoriteReorderContext> context_;
};

} // namespace orvane
