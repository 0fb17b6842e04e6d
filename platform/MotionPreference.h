#pragma once
// Whether the user asked the desktop to reduce motion: the settings portal's
// org.gnome.desktop.interface "enable-animations" set to false. Read at each showing of the
// favourites wheel, whose appearance and hover then do not animate.

#include <QDBusConnection>

namespace orvane::platform {

class MotionPreference {
public:
    MotionPreference() = delete;

    static inline const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
    static inline const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
    static inline const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");

    // False without a portal, after a short time-out, or for a reply that is not a boolean.
    static bool reduceMotion(const QDBusConnection& bus = QDBusConnection::sessionBus());
};

} // namespace orvane::platform
