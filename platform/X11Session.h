#pragma once
// The X display on which this session's windows are listed and photographed: DISPLAY, or none
// under Wayland, where an X client sees only the windows of other X clients.

#include <QString>
#include <xcb/xcb.h>

namespace orvane::platform {

class X11Session {
public:
    static QString display();
    // `connection` when it works, else a new one to `display` in its place (the broken one
    // closed); null when none can be made.
    static xcb_connection_t* reconnected(xcb_connection_t*& connection, const QString& display);
};

} // namespace orvane::platform
