/*
 * Compares drawings painted through the cache with the same drawing made directly, pixel by pixel,
 * and counts how often the drawing callback runs. A copy is reused for the same key and size,
 * placed on whole pixels, and can be copied in parts. A scaling painter bypasses the cache and
 * gets the drawing itself.
 */
#include "platform/ui/PaintCache.h"

#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <gtest/gtest.h>

using namespace orvane::platform;

namespace {

QImage canvas() {
    // Starts transparent, so alpha 0 marks a pixel that nothing has touched.
    QImage image(60, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A translucent disc with a rectangle over it: overlapping shapes show a copy that drew them
// in the wrong order or place.
void disc(QPainter& painter, const QRectF& rect) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 0, 0, 120));
    painter.drawEllipse(rect);
    painter.fillRect(QRectF(rect.topLeft(), rect.size() / 2), QColor(0, 0, 255, 200));
}

} // namespace

TEST(PaintCacheTest, ACopyLooksAsTheDrawingAndIsDrawnOncePerKeyAndSize) {
    // The pixmap cache is shared by the whole process; a copy left by another test would lower the
    // count of drawings.
    QPixmapCache::clear();
    int drawn = 0;
    const PaintCache::Drawing drawing = [&](QPainter& painter, const QRectF& rect) {
        ++drawn;
        disc(painter, rect);
    };
    QImage direct = canvas();
    {
        // The block ends the painter before the image is read.
        QPainter painter(&direct);
        painter.setRenderHint(QPainter::Antialiasing);
        // Draws at the origin of a shifted painter, the reference for a cached copy placed at (10,
        // 5).
        painter.translate(10, 5);
        disc(painter, QRectF(0, 0, 30, 30));
    }
    const auto painted = [&](const QRectF& rect, const QString& key) {
        QImage image = canvas();
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        PaintCache::paint(painter, rect, key, drawing);
        return image;
    };
    EXPECT_EQ(painted(QRectF(10, 5, 30, 30), "disc"), direct);
    EXPECT_EQ(painted(QRectF(10, 5, 30, 30), "disc"), direct);
    EXPECT_EQ(drawn, 1);

    // Another key or size draws again; a fractional place lands on the nearest whole pixel.
    painted(QRectF(10, 5, 30, 30), "other");
    painted(QRectF(10, 5, 20, 20), "disc");
    // One drawing for the first key and size, one for the other key and one for the smaller size.
    EXPECT_EQ(drawn, 3);
    // 9.6 rounds to 10 and 5.3 to 5, so the result matches the reference without a new drawing.
    EXPECT_EQ(painted(QRectF(9.6, 5.3, 30, 30), "disc"), direct);
    EXPECT_EQ(drawn, 3);

    // Parts copy their own pixels of the same drawing, and nothing around them.
    QImage parts = canvas();
    {
        QPainter painter(&parts);
        painter.setRenderHint(QPainter::Antialiasing);
        // The parts are relative to the drawing's corner, which lands on (10, 5): the strips cover
        // rows 5 to 12 and 25 to 34 of the image.
        PaintCache::paintParts(painter, QRectF(10.3, 5, 30, 30), "disc", drawing,
                               {QRectF(0, 0, 30, 8), QRectF(0, 20, 30, 10)});
    }
    EXPECT_EQ(drawn, 3);
    for (const QPoint inside : {QPoint(25, 6), QPoint(12, 12), QPoint(25, 30), QPoint(38, 26)})
        EXPECT_EQ(parts.pixel(inside), direct.pixel(inside)) << inside.x() << "," << inside.y();
    // Row 20 lies between the strips: the full drawing has colour there, the copied parts must
    // not.
    EXPECT_NE(direct.pixelColor(25, 20).alpha(), 0);
    EXPECT_EQ(parts.pixelColor(25, 20).alpha(), 0);
}

TEST(PaintCacheTest, AScalingPainterGetsTheDrawingAndBlitsKeepTheSmoothingHint) {
    QPixmapCache::clear();
    int drawn = 0;
    QImage scaled = canvas();
    {
        QPainter painter(&scaled);
        painter.scale(2, 2);
        for (int i = 0; i < 2; ++i)
            PaintCache::paint(painter, QRectF(5, 5, 10, 10), "square", [&](QPainter& p, const QRectF& rect) {
                ++drawn;
                p.fillRect(rect, Qt::green);
            });
    }
    // Both passes drew, although key and size were the same, so no copy was kept.
    EXPECT_EQ(drawn, 2);
    EXPECT_EQ(scaled.pixelColor(10, 10), QColor(Qt::green));
    // Scaled by 2, the square covers pixels 10 to 29 in both directions.
    EXPECT_EQ(scaled.pixelColor(29, 29), QColor(Qt::green));
    EXPECT_EQ(scaled.pixelColor(31, 31).alpha(), 0);

    QImage dot(2, 2, QImage::Format_ARGB32_Premultiplied);
    dot.fill(Qt::white);
    QImage blitted = canvas();
    QPainter painter(&blitted);
    // Set beforehand to show that the blit leaves the caller's hint as it found it.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    PaintCache::blit(painter, QPointF(10.4, 20.6), dot);
    EXPECT_TRUE(painter.testRenderHint(QPainter::SmoothPixmapTransform));
    painter.end();
    // The place (10.4, 20.6) rounds to (10, 21), so the dot fills columns 10 and 11 of rows 21 and
    // 22. Pure white there and untouched neighbours show that no smoothing spread it.
    EXPECT_EQ(blitted.pixelColor(10, 21), QColor(Qt::white));
    EXPECT_EQ(blitted.pixelColor(11, 22), QColor(Qt::white));
    EXPECT_EQ(blitted.pixelColor(12, 21).alpha(), 0);
    EXPECT_EQ(blitted.pixelColor(10, 20).alpha(), 0);
}
