#include "platform/ui/SymbolIcons.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace orvane::platform;

// Lines and fills alike take the asked colour, never black.
TEST(SymbolIconsTest, StrokedAndFilledSymbolsAreDrawnInTheirColour) {
    for (const QString symbol : {"chevron.down", "link", "plus", "mic.fill", "slider.horizontal.3"}) {
        const QImage image = SymbolIcons::pixmap(symbol, 32, Qt::red).toImage().convertToFormat(QImage::Format_ARGB32);
        int painted = 0, wrong = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (qAlpha(pixel) < 128)
                    continue;
                ++painted;
                wrong += qRed(pixel) < 200 || qGreen(pixel) > 60;
            }
        EXPECT_GT(painted, 20) << symbol.toStdString();
        EXPECT_EQ(wrong, 0) << symbol.toStdString();
    }
    EXPECT_TRUE(SymbolIcons::pixmap("no.such.symbol", 16, Qt::red).isNull());
}
