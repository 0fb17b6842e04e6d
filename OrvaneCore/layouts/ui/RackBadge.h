#pragma once
// A small single-line capsule on a rack module's face: an optional bold symbol and a text in the
// tint, on the tint at 16 % with a thin outline at 30 %. A painter with no state.

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace orvane {

struct RackBadge {
    static constexpr qreal symbolPointSize = 8;
    static constexpr qreal spacing = 4;
    static constexpr qreal horizontalPadding = 7;
    static constexpr qreal verticalPadding = 3;

    QString text{};
    QString systemImage{}; // empty: none, and no gap before the text
    QColor tint{};

    static QFont font();
    QSizeF size() const;
    void paint(QPainter& painter, const QPointF& topLeft) const;
    // The two layers of paint(): the capsule with its symbol, then the text.
    void paintCapsule(QPainter& painter, const QPointF& topLeft) const;
    void paintText(QPainter& painter, const QPointF& topLeft) const;
};

} // namespace orvane
