#pragma once
// The favourites wheel's window as its controller asks for it: a 528 × 528 QuickPanel, not
// movable, without shadow, showing the wheel's view with mouse tracking, shaped by the view's
// outline where nothing composites, whose left presses and releases, right presses and scrolls
// become the controller's calls and go no further. The programs hand make() to the controller.

#include "OrvaneCore/quick/FavoritesWheelController.h"

#include <QObject>

namespace orvane {

class FavoritesWheelView;

class FavoritesWheelWindow : public QObject {
    Q_OBJECT

public:
    // A FavoritesWheelController::WindowFactory.
    static FavoritesWheelController::Window make(FavoritesWheelController& controller);
    // A FavoritesWheelController::MenuPresenter: a QMenu of the items, open until it closes.
    static void presentMenu(const QList<platform::MenuItem>& items, QPoint global);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FavoritesWheelWindow(FavoritesWheelController& controller, QObject* parent);

    FavoritesWheelController& controller_;
};

} // namespace orvane
