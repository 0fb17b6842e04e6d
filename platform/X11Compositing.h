#pragma once
// Whether a compositing manager draws the X11 screen, so a translucent window shows what lies
// behind it; without one, a window with rounded corners is shaped instead. Answers false under
// another platform (offscreen, Wayland).

namespace orvane::platform {

class X11Compositing {
public:
    // The first screen's _NET_WM_CM_S0 selection has an owner (EWMH).
    static bool isRunning();
    // Translucent windows show black where they should show what lies behind them: under X11
    // with no compositing manager. Such a window is shaped to its outline and painted opaque.
    static bool needsShapedWindows();
};

} // namespace orvane::platform
