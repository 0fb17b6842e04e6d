/*
 * Draws a tool button as a dark translucent disc with its icon centred on top, in place of the
 * style's own button drawing.
 */
#include "OrvaneCore/layouts/ui/RackRoundButton.h"
#include "OrvaneCore/layouts/RackColor.h"
#include "platform/ui/PaintCache.h"

#include <QPainter>

namespace orvane {

RackRoundButton::RackRoundButton(QWidget* parent) : QToolButton(parent) {
    // With a menu set, a press opens it at once and the button's own action is not triggered.
    setPopupMode(QToolButton::InstantPopup);
}

void RackRoundButton::paintDisc(QPainter& painter, const QRectF& bounds) {
    platform::PaintCache::paint(painter, bounds, QStringLiteral("rack-disc"),
                                [](QPainter& drawing, const QRectF& disc) {
                                    drawing.setRenderHint(QPainter::Antialiasing);
                                    drawing.setBrush(RackColor::black(0.35));
                                    drawing.setPen(QPen(RackColor::white(0.1), 1));
                                    // Half a pixel inwards keeps the one-pixel outline inside the
                                    // bounds: 28 wide, it runs from 0.5 to 27.5.
                                    drawing.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
                                });
}

void RackRoundButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintDisc(painter, QRectF(rect()));
    icon().paint(&painter, rect(), Qt::AlignCenter);
}

} // namespace orvane
