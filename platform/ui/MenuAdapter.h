#pragma once
// Turns a list of MenuItem into the actions of a QMenu. Menus whose items depend on state are
// attached to a builder and rebuilt each time they are about to show; the main menu bar and the
// tray menu of the programs go through here.

#include "platform/MenuItem.h"

#include <QList>
#include <functional>

class QMenu;
class QPoint;
class QWidget;

namespace orvane::platform {

class MenuAdapter {
public:
    using Builder = std::function<QList<MenuItem>()>;

    // Replaces the menu's actions with `items`.
    static void fill(QMenu& menu, const QList<MenuItem>& items);
    // Fills the menu now, so its shortcuts work before it is first opened, and again on every
    // aboutToShow.
    static void attach(QMenu& menu, Builder build);
    // Opens `items` at `global` in a menu that deletes itself once closed. Not exec(): a choice may
    // rebuild the view that asked, which must not be waiting inside a nested loop.
    static void popup(const QList<MenuItem>& items, const QPoint& global, QWidget* parent = nullptr);
};

} // namespace orvane::platform
