#pragma once
// One card of the cover flow, drawn flat into an image: its soft shadow, the family's picture
// clipped to a rounded rectangle, its border (lit in the type colour when centred) and, for a
// family whose every variant is hidden, the hidden badge. CoverFlowView turns, scales and dims
// the image as the card moves away from the centre.

#include "OrvaneCore/cards/HiddenBadge.h"
#include "OrvaneCore/model/PluginFamily.h"

#include <QImage>
#include <QPainterPath>
#include <QSizeF>
#include <optional>

namespace orvane {

class CoverFlowCard {
public:
    static constexpr qreal cornerRadius = 16;
    static constexpr qreal badgeInset = 10;
    static constexpr int pictureMaxPixel = 1100;
    static constexpr qreal hiddenOpacity = 0.5;

    CoverFlowCard(const PluginFamily& family, bool centered, std::optional<HiddenItemsStore::Reason> hidden);

    const PluginFamily& family() const { return family_; }
    bool isCentered() const { return centered_; }
    bool isHidden() const { return hidden_.has_value(); }
    qreal opacity() const { return hidden_ ? hiddenOpacity : 1.0; }
    std::optional<HiddenBadge> hiddenBadge() const;
    // In card coordinates.
    std::optional<QRectF> hiddenBadgeRect() const;
    static QPainterPath outline(const QSizeF& size);

    // Shadow: black at this opacity and blur radius, 10 points down.
    qreal shadowOpacity() const { return centered_ ? 0.6 : 0.35; }
    qreal shadowRadius() const { return centered_ ? 22 : 10; }
    static constexpr qreal shadowDrop = 10;

    // Where the image lies in card coordinates: the card of `size` and its shadow around it.
    QRectF imageRect(const QSizeF& size) const;
    // The flat card at `size` points with its shadow, for `devicePixelRatio`.
    QImage render(const QSizeF& size, const std::optional<QImage>& picture, qreal devicePixelRatio) const;
    // The rendered card under a black veil of `darkness` (0…1) over the card's shape alone.
    QImage darkened(const QImage& image, const QSizeF& size, qreal darkness) const;

private:
    PluginFamily family_;
    bool centered_;
    std::optional<HiddenItemsStore::Reason> hidden_;
};

} // namespace orvane
