#pragma once
// Paints the card grid's visible cells, each as a PluginCardView made from a fresh
// PluginCardModel of its family and the stores; no widget per card. The grid gives it the cell
// size, the reorder context, the touch mode and each cell's hover stage.

#include "OrvaneCore/cards/CardPictures.h"
#include "OrvaneCore/cards/FavoriteReorderContext.h"
#include "OrvaneCore/cards/PluginCardModel.h"
#include "OrvaneCore/cards/ui/PluginCardView.h"

#include <QHash>
#include <QStyledItemDelegate>
#include <functional>
#include <optional>

namespace orvane {

class PluginCardDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    PluginCardDelegate(PluginCardModel::Stores stores, CardPictures& pictures, QObject* parent = nullptr);

    // The cards' size and the lines of their badge rows.
    void setCardSize(const QSizeF& size, int badgeLines = 1) {
        cardSize_ = size;
        badgeLines_ = badgeLines;
    }
    const QSizeF& cardSize() const { return cardSize_; }
    void setTouchMode(bool touchMode) { touchMode_ = touchMode; }
    void setReorderContext(const std::optional<FavoriteReorderContext>& context) { context_ = context; }
    const std::optional<FavoriteReorderContext>& reorderContext() const { return context_; }
    void setHover(std::function<qreal(int row)> hover) { hover_ = std::move(hover); }

    // The card of the family shown in a cell: its size, centred in the cell.
    PluginCardView card(const PluginFamily& family, const QRect& cell) const;

    // The rows last painted with each picture key, to repaint the cell a picture arrives for.
    const QHash<QString, int>& paintedRows() const { return paintedRows_; }
    void forgetPaintedRows() { paintedRows_.clear(); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    PluginCardModel::Stores stores_;
    CardPictures& pictures_;
    QSizeF cardSize_;
    int badgeLines_ = 1;
    bool touchMode_ = false;
    std::optional<FavoriteReorderContext> context_;
    std::function<qreal(int)> hover_;
    mutable QHash<QString, int> paintedRows_;
};

} // namespace orvane
