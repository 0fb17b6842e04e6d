/*
 * Checks how a device is found by comparing two captures of Live's window, one with the empty
 * track and one with the device loaded, and how that result is weighed against the accessibility
 * frame. Images are read as a grid of cells: changed cells are marked, widened and grouped into
 * zones, and the busiest plausible zone is trimmed to a rectangle in pixels. The grid test calls
 * those steps in that order, because each works on what the one before left in the grid. The
 * decision tests need no image and pass rectangles directly.
 */
#include "AbletonOrvane/capture/LiveDeviceFrame.h"
#include "AbletonOrvane/capture/LiveDeviceFrameGrid.h"

#include <gtest/gtest.h>

namespace orvane::live {
namespace {

// A window photographed at scale 2: 300 × 200 cells of 2 pixels.
constexpr int width = 600;
constexpr int height = 400;
constexpr double scale = 2;
const QRgb background = qRgb(40, 40, 40);
// Differs from the background by 160 + 80 + 10 = 250 over the three channels, far above the 25
// that marks a change.
const QRgb device = qRgb(200, 120, 30);

QImage window(QImage::Format format = QImage::Format_RGB32, QRgb fill = background) {
    QImage image(width, height, format);
    // fromRgba keeps the alpha of the value. Building a QColor from the QRgb directly would make
    // it opaque and defeat the translucent cases.
    image.fill(QColor::fromRgba(fill));
    return image;
}

// Paints whole cells of 2 pixels.
void paintCells(QImage& image, int col, int row, int cols, int rows, QRgb color = device) {
    for (int y = 2 * row; y < 2 * (row + rows); ++y) {
        for (int x = 2 * col; x < 2 * (col + cols); ++x)
            image.setPixelColor(x, y, QColor::fromRgba(color));
    }
}

// The reference is the blank window, so whatever a test paints is the whole difference.
LiveDeviceFrame::ImageResult compare(const QImage& current, double at = scale) {
    return LiveDeviceFrame::locateByImage(window(), current, at);
}

TEST(LiveDeviceFrameImageTest, ImagesThatCannotBeComparedSayWhy) {
    QImage tall(1512, 982, QImage::Format_RGB32), short_(1512, 980, QImage::Format_RGB32),
        nine(9, 9, QImage::Format_RGB32), ten(10, 10, QImage::Format_RGB32);
    // A QImage built from a size alone has undefined pixels, so they are set before any
    // comparison.
    for (QImage* image : {&tall, &short_, &nine, &ten})
        image->fill(Qt::black);
    // An image needs five cells per side: 9 / 2 = 4 and 10 / 3 = 3 are too few, 10 / 2 = 5 is
    // enough, and 9 pixels pass at scale 1.49, where a cell is one pixel. Two null images have
    // equal sizes, so they get past the size check and fail when read.
    const struct {
        QImage reference, current;
        double scale;
        QString detail;
    } cases[] = {
        {tall, short_, 2, "tailles différentes (1512×982 / 1512×980)"},
        {QImage(), QImage(), 2, "lecture des pixels impossible"},
        {nine, nine, 2, "image trop petite"},
        {ten, ten, 2.5, "image trop petite"},
        {ten, ten, 2, "aucune différence avec la piste vide"},
        {nine, nine, 1.49, "aucune différence avec la piste vide"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LiveDeviceFrame::locateByImage(c.reference, c.current, c.scale),
                  (LiveDeviceFrame::ImageResult{std::nullopt, c.detail}))
            << qPrintable(c.detail);
}

TEST(LiveDeviceFrameImageTest, CellsAreTheScaleRoundedAndAtLeastOnePixel) {
    const struct {
        double scale;
        // 2.5 rounds up to 3. 0.2 would round to 0 and is raised to 1, since the image size is
        // divided by the cell.
        int cell;
    } cases[] = {{2.0, 2}, {1.0, 1}, {0.6, 1}, {0.2, 1}, {2.5, 3}, {2.49, 2}};
    for (const auto& c : cases) {
        const LiveDeviceFrameGrid grid(1512, 982, c.scale);
        EXPECT_EQ(grid.cellSize(), c.cell) << c.scale;
        // Whole cells are counted and the remainder is dropped: with cells of 3 pixels, a height
        // of 982 gives 327 rows and leaves one pixel out.
        EXPECT_EQ(grid.cols(), 1512 / c.cell);
        EXPECT_EQ(grid.rows(), 982 / c.cell);
    }
}

TEST(LiveDeviceFrameImageTest, ACellChangesFrom25InRedGreenAndBlueTogether) {
    // The sampled pixel of cell (10, 150) is (21, 301); its neighbours are not sampled.
    const struct {
        // The change is the sum of the three differences: 10 + 10 + 4 = 24 is not enough, while 25
        // in one channel, or 20 + 5 in two, is.
        QRgb color;
        QString detail;
    } cases[] = {
        {qRgb(50, 50, 44), "aucune différence avec la piste vide"},
        {qRgb(65, 40, 40), "1 cellule changée, 1 zone, aucune zone plausible"},
        {qRgb(40, 20, 35), "1 cellule changée, 1 zone, aucune zone plausible"},
        {qRgba(40, 40, 40, 0), "1 cellule changée, 1 zone, aucune zone plausible"}, // premultiplied to black
    };
    for (const auto& c : cases) {
        QImage current = window(QImage::Format_ARGB32);
        current.setPixelColor(21, 301, QColor::fromRgba(c.color));
        // These white pixels would change the result if they were read: (20, 300) lies in the same
        // cell as the sample, and (22, 302) in the next one, which is sampled at (23, 303).
        current.setPixelColor(20, 300, Qt::white);
        current.setPixelColor(22, 302, Qt::white);
        EXPECT_EQ(compare(current), (LiveDeviceFrame::ImageResult{std::nullopt, c.detail})) << qPrintable(c.detail);
    }
}

TEST(LiveDeviceFrameImageTest, AChangedCellIsWidenedTwoCellsEachWay) {
    QImage current = window();
    paintCells(current, 0, 0, 1, 1);
    paintCells(current, 100, 100, 1, 1);
    LiveDeviceFrameGrid grid(width, height, scale);
    ASSERT_TRUE(grid.readPixels(window(), current));
    EXPECT_EQ(grid.markChanged(), 2);
    grid.dilate();
    // Bounds are inclusive, and the last value counts the cells changed before widening, hence 1
    // and not 25. Widening stops at the image's border, so the first zone starts at 0 and not at
    // -2.
    EXPECT_EQ(grid.label(), (std::vector<LiveDeviceFrameGrid::Zone>{{0, 0, 2, 2, 1}, {98, 98, 102, 102, 1}}));
}

TEST(LiveDeviceFrameImageTest, TheDeviceIsTheBusiestPlausibleZoneTrimmed) {
    struct Case {
        const char* name;
        std::function<void(QImage&)> paint;
        std::optional<QRectF> rect;
        QString detail;
    };
    // A cell is 2 pixels here, or one point. 76 by 46 cells widen to 80 by 50, which is just
    // accepted; 75 widen to 79 and are refused. The rectangle is trimmed back to the changes
    // themselves: x = 10 × 2 = 20 and width = 76 × 2 = 152.
    const Case cases[] = {
        {"one block", [](QImage& image) { paintCells(image, 50, 130, 100, 50); }, QRectF(100, 260, 200, 100),
         "5000 cellules changées, 1 zone, zone (100, 260, 200×100)"},
        {"rows trimmed over every column, then columns over the rows kept",
         [](QImage& image) {
             // With the two additions below, the widened box runs from column 48 to 154 and from
             // row 98 to 181.
             paintCells(image, 50, 130, 100, 50);
             // 15 of the box's 107 columns: under 15 % there, not over the block's 100 columns.
             paintCells(image, 50, 127, 15, 1);
             // 37 of the box's 84 rows, but 7 of the block's 50.
             paintCells(image, 152, 100, 1, 37);
         },
         QRectF(100, 260, 200, 100), "5052 cellules changées, 1 zone, zone (100, 260, 200×100)"},
        {"the smallest plausible zone at scale 2: 50 by 80 points of changes widened",
         [](QImage& image) { paintCells(image, 10, 150, 76, 46); }, QRectF(20, 300, 152, 92),
         "3496 cellules changées, 1 zone, zone (20, 300, 152×92)"},
        {"one cell short", [](QImage& image) { paintCells(image, 10, 150, 75, 46); }, std::nullopt,
         "3450 cellules changées, 1 zone, aucune zone plausible"},
        {"the whole width is never plausible", [](QImage& image) { paintCells(image, 0, 130, 300, 50); }, std::nullopt,
         "15000 cellules changées, 1 zone, aucune zone plausible"},
        {"nor the upper 45 %", [](QImage& image) { paintCells(image, 50, 10, 100, 78); }, std::nullopt,
         "7800 cellules changées, 1 zone, aucune zone plausible"},
        {"under a tenth changed",
         [](QImage& image) {
             // Dots five cells apart, widened to 5 by 5, join into one zone of 100 by 80 cells.
             // 320 of those 8000 changed, or 4 %.
             for (int col = 50; col < 150; col += 5) {
                 for (int row = 110; row < 190; row += 5)
                     paintCells(image, col, row, 1, 1);
             }
         },
         std::nullopt, "320 cellules changées, 1 zone, aucune zone plausible"},
        {"the most changed of two, the first found on a tie",
         [](QImage& image) {
             paintCells(image, 10, 130, 100, 50);
             // Painted second but found first, because zones are searched row by row and this
             // block starts at row 120. Both blocks hold 5000 changed cells.
             paintCells(image, 150, 120, 100, 50);
             paintCells(image, 0, 0, 1, 1);
         },
         QRectF(300, 240, 200, 100), "10001 cellules changées, 3 zones, zone (300, 240, 200×100)"},
        {"the most changed of two",
         [](QImage& image) {
             // One row more, 5100 cells against 5000, outweighs being found later.
             paintCells(image, 10, 130, 100, 51);
             paintCells(image, 150, 120, 100, 50);
         },
         QRectF(20, 260, 200, 102), "10100 cellules changées, 2 zones, zone (20, 260, 200×102)"},
    };
    for (const Case& c : cases) {
        QImage current = window();
        c.paint(current);
        EXPECT_EQ(compare(current), (LiveDeviceFrame::ImageResult{c.rect, c.detail})) << c.name;
    }
}

TEST(LiveDeviceFrameImageTest, EveryPixelFormatIsComparedPremultiplied) {
    // Translucent red over translucent black: 16 apart once premultiplied, 200 before.
    const QRgb faintRed = qRgba(200, 0, 0, 20), faintBlack = qRgba(0, 0, 0, 20);
    const QImage::Format formats[] = {QImage::Format_ARGB32,
                                      QImage::Format_ARGB32_Premultiplied,
                                      QImage::Format_RGBA8888,
                                      QImage::Format_RGBA8888_Premultiplied,
                                      QImage::Format_ARGB4444_Premultiplied,
                                      QImage::Format_RGBA64};
    for (const QImage::Format format : formats) {
        EXPECT_EQ(LiveDeviceFrame::locateByImage(window(format, faintRed), window(format, faintBlack), scale).detail,
                  "aucune différence avec la piste vide")
            << format;
    }
    // Opaque pixels keep their values under premultiplication, so the block is found at the same
    // place in these formats.
    for (const QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_RGBX8888, QImage::Format_RGB888, QImage::Format_ARGB32}) {
        QImage current = window(format);
        paintCells(current, 50, 130, 100, 50);
        EXPECT_EQ(LiveDeviceFrame::locateByImage(window(format), current, scale).rect, QRectF(100, 260, 200, 100))
            << format;
    }
}

TEST(LiveDeviceFrameDecisionTest, TheDecisionWeighsBothMethodsAndTheRightEdge) {
    using R = std::optional<QRectF>;
    const R none;
    struct Case {
        const char* name;
        R a, b, zone;
        double imageWidth;
        // An accepted frame is rounded outward to whole pixels: 100.4 to 500.6 becomes 100 to 501,
        // a width of 401, so no edge of the device is lost.
        LiveDeviceFrame::Decision decision;
    };
    // Ends at x = 500 and y = 1600. A b that sticks out by 12 pixels still counts as contained,
    // while one that ends at 664 extends the result to the union.
    const QRectF a(100, 1300, 400, 300);
    // Without a, b is accepted only if this zone is known and b fits it. At the same height of
    // 290, a top 24 pixels below the zone's passes and 25 is refused, so the position counts as
    // well as the height.
    const QRectF zone(0, 1290, 1512, 300);
    const QString edge = QStringLiteral(" ; le cadre touche le bord droit de la zone des appareils (x = %1 px)");
    // A frame ending at 1508 of 1512, or at 996 in a zone ending at 1000.9, counts as touching the
    // edge; one ending at 1504.9 does not. The rectangle is then withheld, as the device may be
    // cut off there, but the method is still named.
    const Case cases[] = {
        {"union",
         a,
         QRectF(104, 1302, 560, 298),
         none,
         1512,
         {QRectF(100, 1300, 564, 300), "a+b", false, "b va plus loin à droite que a (164 px) : union"}},
        {"b only a little further right",
         a,
         QRectF(104, 1302, 408, 298),
         none,
         1512,
         {a, "a", false, "b contenue dans a"}},
        {"b within a widened", a, QRectF(88, 1288, 424, 324), none, 1512, {a, "a", false, "b contenue dans a"}},
        {"b elsewhere", a, QRectF(700, 1300, 400, 300), zone, 1512, {a, "a", false, "b différente de a, ignorée"}},
        {"no b",
         QRectF(100.4, 1300.6, 400.2, 300),
         none,
         zone,
         1512,
         {QRectF(100, 1300, 401, 301), "a", false, "pas de zone b"}},
        {"neither", none, none, zone, 1512, {none, {}, false, "ni a ni b"}},
        {"b unverifiable",
         none,
         a,
         none,
         1512,
         {none, {}, false, "a introuvable, et zone des appareils inconnue : b non vérifiable"}},
        {"b as high as the zone",
         none,
         QRectF(100, 1314, 400, 290),
         zone,
         1512,
         {QRectF(100, 1314, 400, 290), "b", false, "a introuvable, b a la hauteur de la zone des appareils"}},
        {"b too low",
         none,
         QRectF(100, 1315, 400, 290),
         zone,
         1512,
         {none,
          {},
          false,
          "a introuvable, et b n'a pas la hauteur de la zone des appareils (290 px au lieu de 300 px)"}},
        {"at the image's edge",
         QRectF(1100, 1300, 408, 300),
         none,
         none,
         1512,
         {none, "a", true, "pas de zone b" + edge.arg(1512)}},
        {"short of the edge",
         QRectF(1100, 1300, 404.9, 300),
         none,
         none,
         1512,
         {QRectF(1100, 1300, 405, 300), "a", false, "pas de zone b"}},
        {"at the zone's edge",
         QRectF(500, 1300, 496, 300),
         none,
         QRectF(0, 1290, 1000.9, 300),
         1512,
         {none, "a", true, "pas de zone b" + edge.arg(1000)}},
        {"cut by the image",
         QRectF(1400, 1300, 400, 300),
         none,
         none,
         1512,
         {none, "a", true, "pas de zone b" + edge.arg(1512)}},
        {"left of the image", QRectF(-500, 1300, 400, 300), none, zone, 1512, {none, {}, false, "pas de zone b"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LiveDeviceFrame::decide(c.a, c.b, c.zone, c.imageWidth, 1964, 2), c.decision) << c.name;
}

TEST(LiveDeviceFrameDecisionTest, RectTextTruncatesTowardZero) {
    EXPECT_EQ(LiveDeviceFrame::rectText(QRectF(10.7, 20.2, 300.9, 120)), "(10, 20, 300×120)");
    // -0.5 becomes 0 without a minus sign, and a million is written out rather than in exponent
    // form.
    EXPECT_EQ(LiveDeviceFrame::rectText(QRectF(-10.7, -0.5, 0.9, 1e6)), "(-10, 0, 0×1000000)");
}

} // namespace
} // namespace orvane::live
