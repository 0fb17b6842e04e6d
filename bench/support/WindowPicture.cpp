/*
 * Draws a gradient and a row of circles in memory and returns the image as PNG bytes.
 */
#include "bench/support/WindowPicture.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace orvane::bench {

QByteArray windowPicture() {
    QImage image(1200, 800, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 1200, 800);
    gradient.setColorAt(0, QColor(40, 44, 52));
    gradient.setColorAt(1, QColor(90, 100, 140));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QColor(220, 220, 220));
    // The remainder by 7 varies the heights: x = 20 gives 520, x = 80 gives 460.
    for (int x = 20; x < 1200; x += 60)
        painter.drawEllipse(QPoint(x, 400 + (x % 7) * 20), 24, 24);
    // Painting must end before the image is saved.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace orvane::bench
