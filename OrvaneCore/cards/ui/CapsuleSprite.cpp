#include "OrvaneCore/cards/ui/CapsuleSprite.h"

#include "OrvaneCore/cards/ui/CapsulePainter.h"
#include "platform/ui/PaintCache.h"

#include <QStringList>

namespace orvane {

QString CapsuleSprite::key(const CapsuleLabel& label) {
    const auto number = [](qreal value) { return QString::number(value); };
    const auto colour = [](const QColor& color) { return QString::number(quint64(color.rgba64()), 16); };
    return QStringList{QStringLiteral("capsule"),
                       label.symbol,
                       number(label.symbolPointSize),
                       label.text,
                       label.trailingSymbol,
                       number(label.trailingSymbolPointSize),
                       CapsulePainter::font(label).key(),
                       colour(label.foreground),
                       colour(label.fill),
                       number(label.horizontalPadding),
                       number(label.verticalPadding),
                       number(label.spacing)}
        .join(QLatin1Char('|'));
}

void CapsuleSprite::paint(QPainter& painter, const QRectF& rect, const CapsuleLabel& label) {
    platform::PaintCache::paint(painter, rect, key(label), [&label](QPainter& drawing, const QRectF& area) {
        CapsulePainter::paint(drawing, area, label);
    });
}

} // namespace orvane
