/*
 * Checks how a chain's icon gets its sizes from the side length and its symbol and colours from
 * the chain, with defaults when the chain sets none.
 */
#include "OrvaneCore/layouts/ChainIconLook.h"

#include <gtest/gtest.h>

using namespace orvane;

TEST(ChainIconLookTest, ProportionsFollowTheSide) {
    const ChainIconLook look = ChainIconLook::of(PluginChain{}, 36);
    // Both sizes are fixed shares of the side: 0.27 × 36 = 9.72 and 0.45 × 36 = 16.2.
    EXPECT_DOUBLE_EQ(look.cornerRadius, 9.72);
    EXPECT_DOUBLE_EQ(look.symbolSize, 16.2);
    EXPECT_DOUBLE_EQ(ChainIconLook::of(PluginChain{}, 26).cornerRadius, 0.27 * 26);
}

TEST(ChainIconLookTest, ABareChainIsAPurpleLinkAndAColouredOneTakesItsColour) {
    const ChainIconLook bare = ChainIconLook::of(PluginChain{}, 30);
    EXPECT_EQ(bare.symbol, "link");
    EXPECT_EQ(bare.symbolColor, ChainColor(ChainColor::purple).color());
    EXPECT_EQ(bare.fill.rgb(), bare.symbolColor.rgb());
    // QColor stores alpha as a 16-bit integer, so 0.25 comes back slightly rounded and needs a
    // tolerance.
    EXPECT_NEAR(bare.fill.alphaF(), 0.25, 1e-4);
    EXPECT_DOUBLE_EQ(bare.symbolColor.alphaF(), 1.0);

    PluginChain chain;
    chain.symbol = "flame.fill";
    chain.color = ChainColor::red;
    const ChainIconLook red = ChainIconLook::of(chain, 30);
    EXPECT_EQ(red.symbol, "flame.fill");
    EXPECT_EQ(red.symbolColor, ChainColor(ChainColor::red).color());
    EXPECT_EQ(red.fill.rgb(), red.symbolColor.rgb());
}
