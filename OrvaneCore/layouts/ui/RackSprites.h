#pragma once
// The small shapes a rack paints over and over (badges, discs, the picture's inner edge): each
// is drawn once per look and sub-pixel position into a cached picture, then copied, which spares
// the rasterizer its antialiased edges on every frame.

#include <QRectF>
#include <QString>
#include <functional>

class QPainter;

namespace orvane {

class RackSprites {
public:
    using Draw = std::function<void(QPainter&)>;

    // Paints what `draw` paints inside `bounds` (the painter's coordinates) through the picture
    // kept under `key`, which must name everything `draw` depends on. Under a rotation or a scale
    // the shape is drawn directly.
    static void paint(QPainter& painter, const QRectF& bounds, const QString& key, const Draw& draw);
};

} // namespace orvane
