#include "platform/X11Session.h"

#include <QGuiApplication>

namespace orvane::platform {

QString X11Session::display() {
    const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland")) ||
                         qgetenv("XDG_SESSION_TYPE") == "wayland";
    return wayland ? QString() : QString::fromLocal8Bit(qgetenv("DISPLAY"));
}

} // namespace orvane::platform
