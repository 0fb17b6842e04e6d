#pragma once
// Small drawings that views paint again and again at one size (capsules, discs, card frames,
// placeholders), kept as premultiplied pixmaps and copied onto whole device pixels. Qt 6's raster
// engine hands every translucent shape taller than a few dozen rows, and every picture drawn
// with smooth scaling on, to its thread pool; a copied pixmap is blended row by row at once.

#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <functional>
#include <initializer_list>

class QPainter;

namespace orvane::platform {

class PaintCache {
public:
    PaintCache() = delete;

    // Draws into `rect`, given at the drawing's origin, with the painter's render hints.
    using Drawing = std::function<void(QPainter&, const QRectF&)>;

    // What `draw` paints into `rect`, from a pixmap drawn once per key, pixel size and device
    // pixel ratio; `key` names everything the drawing shows. A painter that scales, turns or
    // projects gets the drawing itself.
    static void paint(QPainter& painter, const QRectF& rect, const QString& key, const Drawing& draw);
    // As paint(), copying only `parts` of the drawing (in its own coordinates, from its origin):
    // the caller knows that the rest is covered later or empty. A painter that scales, turns or
    // projects gets the whole drawing.
    static void paintParts(QPainter& painter, const QRectF& rect, const QString& key, const Drawing& draw,
                           std::initializer_list<QRectF> parts);

    // The pixmap at its own size on the nearest whole device pixel, with no smoothing, when the
    // painter only translates; else drawn as the painter stands.
    static void blit(QPainter& painter, const QPointF& topLeft, const QPixmap& pixmap);
    static void blit(QPainter& painter, const QPointF& topLeft, const QImage& image);

    static bool onlyTranslates(const QPainter& painter);
};

} // namespace orvane::platform
