#pragma once
// Where a simulated application's windows go and how they stand toward the window manager: its
// main windows are ordinary windows at their frames (a window manager may move them, and they
// report it); its menus and dialogs float above at their frames, unmanaged and taking no focus,
// as an application's menus do. Without a window manager, the application in front names its
// window on the root, as one would.

#include <QRect>

class QWidget;

namespace orvane::sim {

class WindowPlacement {
public:
    static void showMain(QWidget& window, const QRect& frame);
    static void showFloating(QWidget& window, const QRect& frame);
    // Raises the window above the others.
    static void raise(QWidget& window);
    // `window` is the front window now (null: none of this application's is).
    static void publishFront(const QWidget* window);
    // False offscreen, where no screen holds the windows and their frames mean nothing.
    static bool onScreen();
};

} // namespace orvane::sim
