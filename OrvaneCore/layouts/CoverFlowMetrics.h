#pragma once
// The cover flow's geometry for a given size: card width and height, spacing, step and side
// margin, and the per-card effect (scale, turn, offset, brightness, opacity) by distance from
// the centre counted in cards. CoverFlowView lays out and paints with it.

#include <QSizeF>

namespace orvane {

struct CoverFlowMetrics {
    struct CardEffect {
        qreal scale = 1;
        qreal angle = 0;      // degrees about the vertical axis; positive on the left side
        qreal offset = 0;     // horizontal, towards the centre
        qreal brightness = 0; // 0 or less: a black overlay of −brightness
        qreal opacity = 1;

        bool operator==(const CardEffect&) const = default;
    };

    static constexpr qreal maxCardWidth = 680;
    static constexpr qreal minCardWidth = 200;
    static constexpr qreal aspect = 1.6;
    static constexpr qreal turnDegrees = 42;
    static constexpr qreal rowExtraHeight = 40;
    static constexpr qreal captionHeight = 76;

    qreal width = 0;
    qreal height = 0;
    qreal cardWidth = 0;
    qreal cardHeight = 0;
    qreal spacing = 0;
    qreal step = 0;
    qreal sideMargin = 0;

    static CoverFlowMetrics of(const QSizeF& size, bool touchMode);

    // `t`: the card centre's signed distance from the view's centre, in steps.
    CardEffect effect(qreal t) const;
};

} // namespace orvane
