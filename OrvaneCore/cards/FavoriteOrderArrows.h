#pragma once
// The up and down arrows that move a favourite one place in the manual order of the shown scope:
// their layout (sizes, spacing, hit rectangles), their enabled state and their moves. Shown only
// while the library window hands out a reorder context; hosted by cards, table rows, the cover
// flow and the rack.

#include "OrvaneCore/cards/FavoriteReorderContext.h"
#include "OrvaneCore/favorites/FavoriteGroupsStore.h"
#include "OrvaneCore/favorites/FavoritesStore.h"
#include "OrvaneCore/model/PluginFamily.h"

#include <QRectF>
#include <QSizeF>
#include <optional>

namespace orvane {

struct FavoriteOrderArrows {
    enum class Axis { horizontal, vertical };

    PluginFamily family{};
    Axis axis = Axis::horizontal;
    bool onImage = false; // drawn over a picture, on a dark capsule of its own
    std::optional<FavoriteReorderContext> context{};
    bool touchMode = false;

    static QString upHelp() { return QStringLiteral("Monter (plus tôt dans l'ordre des favoris)"); }
    static QString downHelp() { return QStringLiteral("Descendre (plus tard dans l'ordre des favoris)"); }

    // Nothing is shown, and no space taken, without a context.
    bool isShown() const { return context.has_value(); }
    qreal buttonSide() const { return touchMode ? 30 : 18; }
    qreal symbolPointSize() const { return touchMode ? 15 : 11; }
    qreal spacing() const;
    // Around the pair when on an image.
    qreal horizontalInset() const { return onImage ? 6 : 0; }
    qreal verticalInset() const { return onImage ? 3 : 0; }
    // Empty without a context.
    QSizeF size() const;
    // Within a rectangle of size() at the origin; the gap between them belongs to neither.
    QRectF upRect() const;
    QRectF downRect() const;

    bool canMoveUp() const;
    bool canMoveDown() const;
    // −1 or +1; nothing when that arrow is disabled.
    void move(int offset, FavoritesStore& favorites = FavoritesStore::shared(),
              FavoriteGroupsStore& groups = FavoriteGroupsStore::shared()) const;

private:
    std::optional<int> index() const;
};

} // namespace orvane
