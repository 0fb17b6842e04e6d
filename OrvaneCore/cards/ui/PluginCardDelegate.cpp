/*
 * Paints a plug-in family as a card inside an item view's cell, without a widget per card. For
 * each painted row it builds the card from the family, the stores and the current context, asks
 * the picture source for an image of the right size and lets the card draw itself.
 */
#include "OrvaneCore/cards/ui/PluginCardDelegate.h"

#include "OrvaneCore/cards/PluginFamilyListModel.h"

#include <QPainter>

#include <cmath>

namespace orvane {

PluginCardDelegate::PluginCardDelegate(PluginCardModel::Stores stores, CardPictures& pictures, QObject* parent)
    : QStyledItemDelegate(parent), stores_(stores), pictures_(pictures) {}

PluginCardView PluginCardDelegate::card(const PluginFamily& family, const QRect& cell) const {
    // QRect's centre is a whole pixel, so 0.5 leads to that pixel's middle: a card 181 wide in a
    // cell 201 wide starts at 100.5 - 90.5 = 10.
    const QRectF frame(
        QPointF(cell.center().x() + 0.5 - cardSize_.width() / 2, cell.center().y() + 0.5 - cardSize_.height() / 2),
        cardSize_);
    return PluginCardView(PluginCardModel::make(family, stores_, context_, touchMode_), frame, badgeLines_);
}

void PluginCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const PluginFamilyListModel*>(index.model());
    if (!model || index.row() >= model->rowCount())
        return;
    const PluginCardView view = card(model->family(index.row()), option.rect);
    const AudioPlugin& visual = view.model().visualVariant;
    paintedRows_.insert(PluginThumbnail::pictureKey(visual), index.row());
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1;
    // Pictures are requested in device pixels: 160 by 90 points at a ratio of 2 ask for 320 by
    // 180.
    const QSize frame = (view.pictureRect().size() * ratio).toSize();
    view.paint(*painter, pictures_.image(visual, frame), hover_ ? hover_(index.row()) : 0);
}

QSize PluginCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return cardSize_.toSize();
}

} // namespace orvane
