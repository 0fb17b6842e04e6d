/*
 * Checks that a chain without a symbol or colour shows "link" and purple, that values set later
 * replace both, and that the default symbol comes first among the choices.
 */
#include "OrvaneCore/favorites/PluginChain.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

TEST(PluginChainTest, AbsentSymbolAndColourShowTheDefaults) {
    PluginChain chain;
    EXPECT_EQ(chain.displaySymbol(), "link");
    EXPECT_EQ(chain.tint(), ChainColor(ChainColor::purple).color());
    chain.symbol = "bolt.fill";
    chain.color = ChainColor::red;
    EXPECT_EQ(chain.displaySymbol(), "bolt.fill");
    EXPECT_EQ(chain.tint(), ChainColor(ChainColor::red).color());
    EXPECT_EQ(PluginChain::symbolChoices().first(), PluginChain::defaultSymbol);
}

} // namespace
