#pragma once
// The square badge of an effect chain at a side chosen by its caller: corner radius, symbol size,
// symbol name and colours. ChainIcon paints it in the chain list, the editor and the quick panel.

#include "OrvaneCore/favorites/PluginChain.h"

#include <QColor>
#include <QString>

namespace orvane {

struct ChainIconLook {
    static constexpr qreal radiusRatio = 0.27;
    static constexpr qreal symbolRatio = 0.45;
    static constexpr qreal fillOpacity = 0.25;

    qreal size = 0;
    qreal cornerRadius = 0;
    qreal symbolSize = 0; // the symbol's point size, drawn semibold
    QString symbol;
    QColor symbolColor; // the chain colour, opaque
    QColor fill;        // the chain colour at 25 %

    static ChainIconLook of(const PluginChain& chain, qreal size);
};

} // namespace orvane
