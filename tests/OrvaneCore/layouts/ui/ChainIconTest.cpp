/*
 * Draws chain icons off screen and inspects the pixels, then checks that the widget keeps its
 * fixed size and takes a new chain. Painting goes through one static function that needs only a
 * painter, a rectangle, a chain and a side, so the pixel test and the picture sheet use it without
 * a widget.
 */
#include "OrvaneCore/layouts/ui/ChainIcon.h"
#include "platform/ui/SymbolIcons.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace orvane;

namespace {

// Starts from a fully transparent square, so any alpha in the result comes from the icon itself.
QImage drawn(const PluginChain& chain, int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    ChainIcon::paint(painter, QRectF(0, 0, side, side), chain, side);
    return image;
}

} // namespace

TEST(ChainIconTest, EveryOfferedSymbolDraws) {
    // A symbol offered to the user but absent from the icon set would give a null pixmap; the
    // failure message names it.
    for (const QString& symbol : PluginChain::symbolChoices())
        EXPECT_FALSE(platform::SymbolIcons::pixmap(symbol, 16, Qt::white).isNull()) << symbol.toStdString();
}

TEST(ChainIconTest, PaintsTheTintedSquareWithTheSymbolInFullColourAtItsCentre) {
    PluginChain chain;
    chain.color = ChainColor::green;
    const QImage image = drawn(chain, 36);
    const QColor green = ChainColor(ChainColor::green).color();
    // The rounded corner stays clear; the fill shows the colour at a quarter.
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    // This point is mid-way along the top, clear of both the corners and the symbol. The colour is
    // read back unpremultiplied, and at a quarter alpha there are only about 64 levels per
    // channel, hence the tolerance of 0.03.
    const QColor edge = image.pixelColor(18, 2);
    EXPECT_NEAR(edge.alphaF(), 0.25, 0.02);
    EXPECT_NEAR(edge.redF(), green.redF(), 0.03);
    EXPECT_NEAR(edge.greenF(), green.greenF(), 0.03);
    // The symbol is opaque somewhere inside the middle 16 points.
    bool opaque = false;
    // The bounds are 18 - 8 and 18 + 8. The fill alone has an alpha near 64, so a value above 240
    // can only come from the symbol.
    for (int y = 10; y < 26; ++y)
        for (int x = 10; x < 26; ++x)
            opaque = opaque || image.pixelColor(x, y).alpha() > 240;
    EXPECT_TRUE(opaque);
}

TEST(ChainIconTest, TheWidgetIsExactlyItsSideAndFollowsItsChain) {
    PluginChain chain;
    ChainIcon icon(chain, 26);
    EXPECT_EQ(icon.size(), QSize(26, 26));
    chain.symbol = "bolt.fill";
    icon.setChain(chain);
    EXPECT_EQ(icon.chain().displaySymbol(), "bolt.fill");
}

// With ORVANE_SHOTS_DIR set, every symbol and colour is kept there at the three sizes in use.
TEST(ChainIconTest, KeepsAPictureOfEverySymbolAndColour) {
    const QString shots = qEnvironmentVariable("ORVANE_SHOTS_DIR");
    if (shots.isEmpty())
        GTEST_SKIP();
    // Cells are 44 wide with a border of 4, making 624 by 140. There is room for 14 symbols: a
    // fifteenth would start at 620 and be cut off.
    QImage sheet(14 * 44 + 8, 3 * 44 + 8, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor::fromRgbF(0.07f, 0.07f, 0.09f));
    QPainter painter(&sheet);
    const QStringList symbols = PluginChain::symbolChoices();
    for (int i = 0; i < symbols.size(); ++i) {
        PluginChain chain;
        chain.symbol = symbols[i];
        // Colours are reused in turn when there are more symbols than colours.
        chain.color = ChainColor::allCases[i % ChainColor::allCases.size()];
        for (int row = 0; row < 3; ++row) {
            const qreal side = std::array{26.0, 30.0, 36.0}[row];
            ChainIcon::paint(painter, QRectF(4 + i * 44, 4 + row * 44, 44, 44), chain, side);
        }
    }
    // Painting is ended before the image is saved, so the file holds the finished drawing.
    painter.end();
    EXPECT_TRUE(sheet.save(shots + "/chain-icons.png"));
}
