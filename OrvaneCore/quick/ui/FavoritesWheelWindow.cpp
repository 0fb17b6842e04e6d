/*
 * Builds the wheel's panel and joins it to the controller. make() puts the view into a QuickPanel,
 * keeps the panel's outline in step with the view's shape, and installs one event filter on both.
 * The filter translates mouse and scroll events into controller calls in global coordinates and
 * consumes them, while other event types pass through.
 */
#include "OrvaneCore/quick/ui/FavoritesWheelWindow.h"

#include "OrvaneCore/quick/WheelGeometry.h"
#include "OrvaneCore/quick/ui/FavoritesWheelView.h"
#include "OrvaneCore/quick/ui/QuickPanel.h"
#include "platform/ui/MenuAdapter.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainterPath>
#include <QWheelEvent>

namespace orvane {

FavoritesWheelWindow::FavoritesWheelWindow(FavoritesWheelController& controller, QObject* parent)
    : QObject(parent), controller_(controller) {}

FavoritesWheelController::Window FavoritesWheelWindow::make(FavoritesWheelController& controller) {
    const int side = int(WheelGeometry::size);
    auto panel = std::make_unique<QuickPanel>(QSize(side, side));
    panel->setWindowFlag(Qt::NoDropShadowWindowHint);
    auto* view = new FavoritesWheelView(controller.model());
    view->setMouseTracking(true);
    panel->setMouseTracking(true);
    panel->setContent(view);
    // The unique_ptr is moved away on return, so the lambda, which runs later, holds the plain
    // pointer.
    QuickPanel* shaped = panel.get();
    const auto reshape = [shaped, view] {
        QPainterPath outline;
        outline.addRegion(view->shape());
        shaped->setOutline(outline);
    };
    // Sets the first outline by hand, since shapeChanged is emitted only on later changes.
    reshape();
    QObject::connect(view, &FavoritesWheelView::shapeChanged, shaped, reshape);
    // A child of the panel, so the filter lives exactly as long as the window it serves.
    auto* filter = new FavoritesWheelWindow(controller, panel.get());
    panel->installEventFilter(filter);
    view->installEventFilter(filter);
    return {std::move(panel), [view](bool reduce) { view->setReduceMotion(reduce); }};
}

void FavoritesWheelWindow::presentMenu(const QList<platform::MenuItem>& items, QPoint global) {
    QMenu menu;
    platform::MenuAdapter::fill(menu, items);
    // exec() blocks until the menu closes, so the menu may live on the stack.
    menu.exec(global);
}

bool FavoritesWheelWindow::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt sends the second press of a quick pair as a double click in place of a press; without
    // this case that press would be lost.
    case QEvent::MouseButtonDblClick: {
        const auto& mouse = static_cast<const QMouseEvent&>(*event);
        const QPoint global = mouse.globalPosition().toPoint();
        if (mouse.button() == Qt::LeftButton)
            controller_.handlePress(global);
        else if (mouse.button() == Qt::RightButton)
            controller_.handleRightPress(global);
        // Consumed for other buttons too, so that a press on the view does not climb to the panel
        // and come through this filter twice.
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto& mouse = static_cast<const QMouseEvent&>(*event);
        if (mouse.button() == Qt::LeftButton)
            controller_.handleRelease(mouse.globalPosition().toPoint());
        return true;
    }
    case QEvent::Wheel: {
        const auto& wheel = static_cast<const QWheelEvent&>(*event);
        // Touchpads usually report pixels; where there are none, the angle is passed instead, in
        // eighths of a degree, so a common wheel notch gives 120.
        const bool precise = !wheel.pixelDelta().isNull();
        controller_.handleScroll({.delta = precise ? QPointF(wheel.pixelDelta()) : QPointF(wheel.angleDelta()),
                                  .precise = precise,
                                  .began = wheel.phase() == Qt::ScrollBegin,
                                  .momentum = wheel.phase() == Qt::ScrollMomentum});
        return true;
    }
    default:
        return false;
    }
}

} // namespace orvane
