#pragma once
// What a capsule-shaped control shows: an optional symbol, a text and an optional trailing
// symbol on a filled capsule. Badges, pickers, stars and the drag preview describe themselves
// with one; CapsulePainter (cards/ui) measures and draws it.

#include "OrvaneCore/cards/TextStyle.h"

#include <QColor>
#include <QFont>
#include <QString>

namespace orvane {

struct CapsuleLabel {
    QString symbol{};          // SF Symbols name before the text; empty: none
    qreal symbolPointSize = 0; // 0: the text's size
    QString text{};            // empty: none
    QString trailingSymbol{};  // after the text ("chevron.down")
    qreal trailingSymbolPointSize = 0;
    TextStyle textStyle = TextStyle::caption2;
    QFont::Weight weight = QFont::Normal;
    bool monospaced = false;
    QColor foreground{};
    QColor fill = Qt::transparent;
    qreal horizontalPadding = 0;
    qreal verticalPadding = 0;
    qreal spacing = 0;

    bool operator==(const CapsuleLabel&) const = default;
};

} // namespace orvane
