/*
 * Cuts label texts in place, in list order, until the excess width is used up. Each label is
 * measured again after its cut, because the width really saved can differ from the width asked
 * for.
 */
#include "OrvaneCore/cards/ui/CapsuleShortening.h"

#include "OrvaneCore/cards/ui/CapsulePainter.h"
#include "OrvaneCore/cards/ui/CapsuleSprite.h"

#include <QFontMetricsF>

#include <algorithm>

namespace orvane {

qreal CapsuleShortening::shorten(const QList<CapsuleLabel*>& labels, qreal excess) {
    for (CapsuleLabel* label : labels) {
        if (excess <= 0)
            break;
        const QFontMetricsF metrics(CapsulePainter::font(*label));
        const qreal textWidth = metrics.horizontalAdvance(label->text);
        const qreal least = metrics.horizontalAdvance(label->text.left(1) + QChar(0x2026)) + 0.5;
        if (textWidth <= least)
            continue;
        const qreal before = CapsuleSprite::size(*label).width();
        // With a text 80 wide, an excess of 30 and a least width of 60, the text keeps 60 and
        // about 10 is left for the next label.
        label->text = metrics.elidedText(label->text, Qt::ElideRight, std::max(least, textWidth - excess));
        excess -= before - CapsuleSprite::size(*label).width();
    }
    return std::max<qreal>(0, excess);
}

} // namespace orvane
