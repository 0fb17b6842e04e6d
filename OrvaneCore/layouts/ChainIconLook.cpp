/*
 * Scales the badge's measures from its side: a size of 40 gives a corner radius of 10.8 and a
 * symbol of 18.
 */
#include "OrvaneCore/layouts/ChainIconLook.h"

namespace orvane {

ChainIconLook ChainIconLook::of(const PluginChain& chain, qreal size) {
    ChainIconLook look;
    look.size = size;
    look.cornerRadius = radiusRatio * size;
    look.symbolSize = symbolRatio * size;
    look.symbol = chain.displaySymbol();
    look.symbolColor = chain.tint();
    look.fill = look.symbolColor;
    look.fill.setAlphaF(fillOpacity);
    return look;
}

} // namespace orvane
