#pragma once
// The X display on which this session's windows are listed and photographed: DISPLAY, or none
// under Wayland, where an X client sees only the windows of other X clients.

#include <QString>

namespace orvane::platform {

class X11Session {
public:
    static QString display();
};

} // namespace orvane::platform
