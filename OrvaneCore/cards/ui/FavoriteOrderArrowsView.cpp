#include "OrvaneCore/cards/ui/FavoriteOrderArrowsView.h"

#include "OrvaneCore/cards/TouchMode.h"
#include "platform/ui/SymbolIcons.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QtMath>

namespace orvane {

FavoriteOrderArrowsView::FavoriteOrderArrowsView(FavoritesStore& favorites, FavoriteGroupsStore& groups,
                                                 const platform::UserDefaults& defaults, QWidget* parent)
    : QWidget(parent), favorites_(favorites), groups_(groups), defaults_(defaults) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setVisible(false);
}

void FavoriteOrderArrowsView::setArrows(FavoriteOrderArrows arrows) {
    arrows.touchMode = TouchMode::isOn(defaults_);
    arrows_ = std::move(arrows);
    setFixedSize(arrows_.size().toSize());
    setVisible(arrows_.isShown());
    update();
}

QSize FavoriteOrderArrowsView::sizeHint() const {
    return arrows_.size().toSize();
}

bool FavoriteOrderArrowsView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QPointF at = help->pos();
        if (arrows_.upRect().contains(at))
            QToolTip::showText(help->globalPos(), FavoriteOrderArrows::upHelp(), this);
        else if (arrows_.downRect().contains(at))
            QToolTip::showText(help->globalPos(), FavoriteOrderArrows::downHelp(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void FavoriteOrderArrowsView::paintEvent(QPaintEvent*) {
    if (!arrows_.isShown())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (arrows_.onImage) {
        const qreal radius = std::min(width(), height()) / 2.0;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.55f));
        painter.drawRoundedRect(rect(), radius, radius);
    }
    const int side = qCeil(arrows_.symbolPointSize());
    auto drawArrow = [&](const QString& symbol, const QRectF& frame, bool enabled) {
        const QColor color = QColor::fromRgbF(1, 1, 1, enabled ? 0.9f : 0.3f);
        const QPixmap pixmap = platform::SymbolIcons::pixmap(symbol, side, color, devicePixelRatioF());
        painter.drawPixmap(QRectF(frame.center() - QPointF(side / 2.0, side / 2.0), QSizeF(side, side)), pixmap,
                           pixmap.rect());
    };
    drawArrow(QStringLiteral("chevron.up"), arrows_.upRect(), arrows_.canMoveUp());
    drawArrow(QStringLiteral("chevron.down"), arrows_.downRect(), arrows_.canMoveDown());
}

void FavoriteOrderArrowsView::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void FavoriteOrderArrowsView::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

void FavoriteOrderArrowsView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF at = event->position();
    if (arrows_.upRect().contains(at))
        arrows_.move(-1, favorites_, groups_);
    else if (arrows_.downRect().contains(at))
        arrows_.move(1, favorites_, groups_);
}

} // namespace orvane
