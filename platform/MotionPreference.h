#pragma once
// Whether the user asked the desktop to reduce motion: the settings portal's
// org.gnome.desktop.interface "enable-animations" set to false. The favourites wheel, whose
// appearance and hover then do not animate, asks at each showing.

#include <QDBusConnection>

namespace orvane::platform {

class MotionPreference {
public:
    MotionPreference() = delete;

    static inline const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
    static inline const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
    static inline const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");

    // False without a portal, after a short time-out, or for a reply that is not a boolean.
    // Blocks: call it off the main thread.
    static bool reduceMotion(const QDBusConnection& bus = QDBusConnection::sessionBus());
    // Main thread: the answer of the last reading (false before the first) at once, and a new
    // reading on a worker, so a showing never waits for the bus and the next follows a change.
    static bool lastKnownReduceMotion();
};

} // namespace orvane::platform
