/*
 * Turns left clicks on a painted capsule into an action or a menu. A press only marks the button
 * as held and repaints; the release decides, and a menu takes precedence over an action. Measuring
 * and drawing both go through CapsulePainter.
 */
#include "OrvaneCore/cards/ui/CapsuleButton.h"

#include "OrvaneCore/cards/ui/CapsulePainter.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace orvane {

CapsuleButton::CapsuleButton(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CapsuleButton::setLabel(const CapsuleLabel& label) {
    if (label == label_)
        return;
    label_ = label;
    // The size hint follows the label, so the layout has to be told besides the repaint.
    updateGeometry();
    update();
}

// The size hint ignores this label: it is drawn in the room measured for the normal one.
void CapsuleButton::setPressedLabel(const std::optional<CapsuleLabel>& label) {
    pressedLabel_ = label;
    update();
}

void CapsuleButton::setAction(std::function<void()> action) {
    action_ = std::move(action);
}

void CapsuleButton::setMenu(platform::MenuAdapter::Builder build) {
    menu_ = std::move(build);
}

QSize CapsuleButton::sizeHint() const {
    return CapsulePainter::size(label_).toSize();
}

void CapsuleButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    CapsulePainter::paint(painter, rect(), pressed_ && pressedLabel_ ? *pressedLabel_ : label_);
}

void CapsuleButton::mousePressEvent(QMouseEvent* event) {
    event->accept(); // the card underneath never sees it
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        update();
    }
}

void CapsuleButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton) {
        pressed_ = false;
        update();
    }
    // The press grabbed the mouse, so a release outside still arrives here and cancels the click.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    if (menu_) {
        QMenu menu(this);
        platform::MenuAdapter::fill(menu, menu_());
        menu.exec(mapToGlobal(QPoint(0, height())));
    } else if (action_) {
        action_();
    }
}

} // namespace orvane
