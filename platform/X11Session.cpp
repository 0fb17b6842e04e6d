/*
 * Picks the X display for this session and keeps a caller-held connection to it usable, replacing
 * it in place once it has failed.
 */
#include "platform/X11Session.h"

#include <QGuiApplication>

namespace orvane::platform {

QString X11Session::display() {
    const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland")) ||
                         qgetenv("XDG_SESSION_TYPE") == "wayland";
    return wayland ? QString() : QString::fromLocal8Bit(qgetenv("DISPLAY"));
}

xcb_connection_t* X11Session::reconnected(xcb_connection_t*& connection, const QString& display) {
    if (connection && xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        connection = nullptr;
    }
    if (!connection && !display.isEmpty()) {
        connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
        // xcb_connect returns an object even on failure, so the error check decides, and the
        // failed object must still be disconnected.
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            connection = nullptr;
        }
    }
    return connection;
}

} // namespace orvane::platform
