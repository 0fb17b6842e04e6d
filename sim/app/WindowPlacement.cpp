/*
 * Puts an application's windows at their frames, acting only where geometry or visibility differs.
 * A floating window gets its flags while still hidden and is raised once, when it is shown.
 * publishFront() names the front window on the root, or clears the name when this process holds
 * it.
 */
#include "sim/app/WindowPlacement.h"

#include "platform/X11ActiveWindow.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

namespace orvane::sim {

void WindowPlacement::showMain(QWidget& window, const QRect& frame) {
    if (window.geometry() != frame)
        window.setGeometry(frame);
    if (!window.isVisible())
        window.show();
}

void WindowPlacement::showFloating(QWidget& window, const QRect& frame) {
    // The flags are set only while hidden, because setWindowFlags() hides a visible window.
    if (!window.isVisible()) {
        window.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                              Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
        window.setAttribute(Qt::WA_ShowWithoutActivating);
        window.setFocusPolicy(Qt::NoFocus);
    }
    if (window.geometry() != frame)
        window.setGeometry(frame);
    if (!window.isVisible()) {
        window.show();
        raise(window);
    }
}

void WindowPlacement::raise(QWidget& window) {
    if (onScreen())
        window.raise();
}

bool WindowPlacement::onScreen() {
    return QGuiApplication::platformName() != QLatin1String("offscreen");
}

void WindowPlacement::publishFront(const QWidget* window) {
    // Another application's window named on the root stays named.
    if (!window && platform::X11ActiveWindow::activeProcess() != QCoreApplication::applicationPid())
        return;
    // Zero is published only if the window named now belongs to this process.
    platform::X11ActiveWindow::publishWithoutWindowManager(window ? quint32(window->winId()) : 0);
}

} // namespace orvane::sim
