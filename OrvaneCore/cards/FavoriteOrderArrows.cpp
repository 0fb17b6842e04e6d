/*
 * Lays out the two order arrows and turns a click into a move within the shown order. The family's
 * position comes from the reorder context; without a context, or when the family is not in it,
 * neither arrow is enabled. Sizes and rectangles share the same side, spacing and insets, so hit
 * areas and the space reserved agree.
 */
#include "OrvaneCore/cards/FavoriteOrderArrows.h"

#include "OrvaneCore/favorites/FavoritesOrder.h"

namespace orvane {

qreal FavoriteOrderArrows::spacing() const {
    if (touchMode)
        return 8;
    return axis == Axis::vertical ? 4 : 2;
}

QSizeF FavoriteOrderArrows::size() const {
    if (!isShown())
        return {};
    const qreal side = buttonSide();
    const QSizeF pair =
        axis == Axis::vertical ? QSizeF(side, 2 * side + spacing()) : QSizeF(2 * side + spacing(), side);
    // The insets count on both sides. A vertical pair on an image without touch mode is 18 by 2 ×
    // 18 + 4 = 40, so 30 by 46 in all.
    return pair + QSizeF(2 * horizontalInset(), 2 * verticalInset());
}

QRectF FavoriteOrderArrows::upRect() const {
    if (!isShown())
        return {};
    return {horizontalInset(), verticalInset(), buttonSide(), buttonSide()};
}

QRectF FavoriteOrderArrows::downRect() const {
    if (!isShown())
        return {};
    const qreal step = buttonSide() + spacing();
    return upRect().translated(axis == Axis::vertical ? QPointF(0, step) : QPointF(step, 0));
}

std::optional<int> FavoriteOrderArrows::index() const {
    return context ? context->index(family.id) : std::nullopt;
}

bool FavoriteOrderArrows::canMoveUp() const {
    const std::optional<int> at = index();
    return at && *at > 0;
}

bool FavoriteOrderArrows::canMoveDown() const {
    const std::optional<int> at = index();
    // A position exists only when there is a context, so dereferencing it here is valid.
    return at && *at < context->families().size() - 1;
}

void FavoriteOrderArrows::move(int offset, FavoritesStore& favorites, FavoriteGroupsStore& groups) const {
    // An offset that is not negative is tested as a move down. Passing either test also proves
    // that the context used below is there.
    if (offset < 0 ? !canMoveUp() : !canMoveDown())
        return;
    FavoritesOrder::move(family, offset, context->families(), context->scope(), favorites, groups);
}

} // namespace orvane
