/*
 * Draws symbols by name through SymbolIcons and inspects the pixels: their number shows that
 * something sensible was drawn, their colour that the asked one was used. An unknown name must
 * give a null pixmap.
 */
#include "platform/ui/SymbolIcons.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace orvane::platform;

namespace {

// Counts each pixel that is not fully transparent, faint edges included.
int inkedPixels(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage();
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += qAlpha(image.pixel(x, y)) > 0;
    return inked;
}

} // namespace

TEST(SymbolIcons, TheSymbolsOfTheMaintenanceWindowsAndCaptureSheetDraw) {
    for (const char* name : {"building.2", "puzzlepiece.extension", "info.circle", "text.alignleft", "xmark",
                             "lock.shield", "eye.slash", "rectangle.dashed.badge.record", "applelogo"}) {
        SCOPED_TRACE(name);
        // Side 32 at a pixel ratio of 2 gives 64 by 64 pixels, 4096 in all. The limits below then
        // ask for more than 204 and fewer than 3686 inked ones.
        const QPixmap pixmap = SymbolIcons::pixmap(name, 32, Qt::red, 2);
        ASSERT_FALSE(pixmap.isNull());
        EXPECT_EQ(pixmap.toImage().size(), QSize(64, 64));
        // Neither blank nor a filled square.
        const int inked = inkedPixels(pixmap);
        EXPECT_GT(inked, 64 * 64 / 20);
        EXPECT_LT(inked, 64 * 64 * 9 / 10);
    }
    EXPECT_TRUE(SymbolIcons::pixmap("no.such.symbol", 32, Qt::red).isNull());
}

// Lines and fills alike take the asked colour, never black.
TEST(SymbolIconsTest, StrokedAndFilledSymbolsAreDrawnInTheirColour) {
    for (const QString symbol : {"chevron.down", "link", "plus", "mic.fill", "slider.horizontal.3"}) {
        // This format is not premultiplied, so a half transparent red still reads as red 255 and
        // not as about 128.
        const QImage image = SymbolIcons::pixmap(symbol, 32, Qt::red).toImage().convertToFormat(QImage::Format_ARGB32);
        int painted = 0, wrong = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (qAlpha(pixel) < 128)
                    continue;
                ++painted;
                // Pure red passes with red 255 and green 0; black fails on its red of 0.
                wrong += qRed(pixel) < 200 || qGreen(pixel) > 60;
            }
        // Without this, a blank image would pass with no wrong pixel.
        EXPECT_GT(painted, 20) << symbol.toStdString();
        EXPECT_EQ(wrong, 0) << symbol.toStdString();
    }
    EXPECT_TRUE(SymbolIcons::pixmap("no.such.symbol", 16, Qt::red).isNull());
}
