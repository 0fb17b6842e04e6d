#include "OrvaneCore/layouts/ui/RackSprites.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

using namespace orvane;

namespace {

// A capsule with an outline: edges that show a misplaced copy. (Texts are not painted through
// the cache: glyphs blend differently onto a clear picture.)
void capsule(QPainter& painter, const QRectF& rect) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 200, 0, 180), 0.5));
    painter.setBrush(QColor(255, 200, 0, 60));
    painter.drawRoundedRect(rect.adjusted(0.25, 0.25, -0.25, -0.25), rect.height() / 2, rect.height() / 2);
    painter.fillRect(QRectF(rect.left() + 6, rect.top() + 4, 8, 8), QColor(255, 255, 255, 200));
}

QImage canvas(qreal ratio) {
    QImage image(QSize(120, 60) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(30, 30, 36));
    return image;
}

int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max(
                {largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

struct Placement {
    QPointF translation;
    QRectF rect;
    qreal ratio;
};

// A copy from the cache paints what the shape paints, with what its pen spills over its bounds,
// at whole and fractional positions, under a translation and on a doubled screen; the second
// painting at the same place draws nothing anew.
TEST(RackSpritesTest, CopiesPaintWhatTheShapePaints) {
    const Placement placements[] = {
        {{0, 0}, {10, 10, 70, 18}, 1},     {{0, 0}, {10.5, 10.25, 70, 18}, 1}, {{3.75, 2.5}, {10, 10.4, 70, 18}, 1},
        {{0, 0}, {10.3, 10.7, 70, 18}, 2}, {{-4, 8}, {20, 5, 64, 17}, 2},
    };
    for (const Placement& placement : placements) {
        SCOPED_TRACE(QStringLiteral("%1,%2 ×%3")
                         .arg(placement.rect.x())
                         .arg(placement.rect.y())
                         .arg(placement.ratio)
                         .toStdString());
        QImage direct = canvas(placement.ratio);
        QPainter painter(&direct);
        painter.translate(placement.translation);
        capsule(painter, placement.rect);
        painter.end();

        QImage copied = canvas(placement.ratio);
        int drawn = 0;
        for (int time = 0; time < 2; ++time) {
            QImage target = canvas(placement.ratio);
            QPainter copying(&target);
            copying.translate(placement.translation);
            RackSprites::paint(copying, placement.rect, QStringLiteral("test-capsule"), [&](QPainter& drawing) {
                ++drawn;
                capsule(drawing, placement.rect);
            });
            copying.end();
            copied = target;
        }
        EXPECT_EQ(drawn, 1);
        EXPECT_LE(largestDifference(direct, copied), 8); // an edge's coverage, a few levels apart
    }
}

// Under a scale the shape is painted directly, at its place.
TEST(RackSpritesTest, PaintsDirectlyUnderAScale) {
    QImage target = canvas(1);
    QPainter painter(&target);
    painter.scale(0.5, 0.5);
    int drawn = 0;
    RackSprites::paint(painter, {20, 20, 100, 40}, QStringLiteral("test-scaled"), [&](QPainter& drawing) {
        ++drawn;
        drawing.fillRect(QRectF(20, 20, 100, 40), Qt::red);
    });
    painter.end();
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(target.pixelColor(30, 20), QColor(Qt::red));
    EXPECT_NE(target.pixelColor(70, 20), QColor(Qt::red));
}

} // namespace
