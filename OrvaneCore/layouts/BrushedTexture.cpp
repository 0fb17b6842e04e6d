/*
 * Turns a height into a list of lines, then fills those with some opacity as strips across the
 * rectangle.
 */
#include "OrvaneCore/layouts/BrushedTexture.h"

#include <QPainter>
#include <iterator>

namespace orvane {

QList<BrushedTexture::Line> BrushedTexture::lines(qreal height) {
    QList<Line> lines;
    // A height of 5 gives y = 0, 2 and 4 with opacities 0.035, 0 and 0.02.
    for (int i = 0; i * pitch < height; ++i)
        lines << Line{i * pitch, opacities[i % std::size(opacities)]};
    return lines;
}

void BrushedTexture::paint(QPainter& painter, const QRectF& rect) {
    for (const Line& line : lines(rect.height())) {
        if (line.opacity > 0)
            painter.fillRect(QRectF(rect.left(), rect.top() + line.y, rect.width(), 1),
                             QColor::fromRgbF(1, 1, 1, float(line.opacity)));
    }
}

} // namespace orvane
