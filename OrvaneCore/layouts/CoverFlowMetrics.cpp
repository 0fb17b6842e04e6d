/*
 * Derives the card layout from the view's size, then each card's look from its distance to the
 * centre.
 */
#include "OrvaneCore/layouts/CoverFlowMetrics.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>

namespace orvane {

CoverFlowMetrics CoverFlowMetrics::of(const QSizeF& size, bool touchMode) {
    CoverFlowMetrics m;
    m.width = size.width();
    m.height = size.height();
    // For 800 × 600 outside touch mode, min(336, 720) gives a card 336 wide and 210 high, a step
    // of 354 and side margins of 232.
    const qreal start = std::min(0.42 * m.width, aspect * (m.height - 150));
    m.cardWidth = start > maxCardWidth ? maxCardWidth : std::max(start, minCardWidth);
    m.cardHeight = m.cardWidth / aspect;
    m.spacing = touchMode ? 26 : 18;
    m.step = m.cardWidth + m.spacing;
    m.sideMargin = std::max<qreal>(0, (m.width - m.cardWidth) / 2);
    return m;
}

CoverFlowMetrics::CardEffect CoverFlowMetrics::effect(qreal t) const {
    // With the distance held to 4, opacity goes no lower than 1 − 0.6 × 1.5 = 0.1.
    t = std::clamp<qreal>(t, -4, 4);
    const qreal d = std::abs(t);
    const qreal m = std::min<qreal>(d, 1);
    const qreal a = std::min<qreal>(d, 3);
    CardEffect e;
    e.scale = 1 - 0.13 * a;
    e.angle = t < 0 ? m * turnDegrees : -m * turnDegrees;
    e.offset = -0.16 * cardWidth * t;
    e.brightness = -0.12 * a;
    e.opacity = 1 - 0.6 * std::max<qreal>(0, d - 2.5);
    return e;
}

} // namespace orvane
