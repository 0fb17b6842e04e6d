/*
 * Shows the order arrows as a widget and turns a left release on one of them into a move in the
 * favourites. setArrows stores the arrows and settles size and visibility; painting, tooltips and
 * clicks then read that same stored value. Its rectangles are in widget coordinates, because
 * painting starts at the widget's top left corner.
 */
#include "OrvaneCore/cards/ui/FavoriteOrderArrowsView.h"

#include "OrvaneCore/cards/TouchMode.h"
#include "OrvaneCore/cards/ui/FavoriteOrderArrowsPainter.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace orvane {

FavoriteOrderArrowsView::FavoriteOrderArrowsView(FavoritesStore& favorites, FavoriteGroupsStore& groups,
                                                 const platform::UserDefaults& defaults, QWidget* parent)
    : QWidget(parent), favorites_(favorites), groups_(groups), defaults_(defaults) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setVisible(false);
}

void FavoriteOrderArrowsView::setArrows(FavoriteOrderArrows arrows) {
    // The caller's touch mode is overwritten from the defaults before the size is read, so size
    // and hit areas belong to the same mode.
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
        // Handled over the gap too, so the tooltip event does not go on to the parent.
        return true;
    }
    return QWidget::event(event);
}

void FavoriteOrderArrowsView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    FavoriteOrderArrowsPainter::paint(painter, rect(), arrows_);
}

void FavoriteOrderArrowsView::mousePressEvent(QMouseEvent* event) {
    // QWidget ignores a press by default, which would pass it on to the parent.
    event->accept();
}

void FavoriteOrderArrowsView::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

void FavoriteOrderArrowsView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    // The release position alone decides: a press on the up arrow released on the down arrow moves
    // down, and a release outside both does nothing.
    const QPointF at = event->position();
    if (arrows_.upRect().contains(at))
        arrows_.move(-1, favorites_, groups_);
    else if (arrows_.downRect().contains(at))
        arrows_.move(1, favorites_, groups_);
}

} // namespace orvane
