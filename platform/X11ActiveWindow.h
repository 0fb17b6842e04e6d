#pragma once
// The active window on X11, as the window manager publishes it (EWMH): which process owns it,
// and the request that another process's window become active. Uses Qt's own xcb connection, so
// under another platform (offscreen, Wayland) there is no answer. Used by LinuxRunningApplication.

#include <QtGlobal>
#include <optional>

namespace orvane::platform {

class X11ActiveWindow {
public:
    // The _NET_WM_PID of the window the root's _NET_ACTIVE_WINDOW names; none without X11, a
    // window manager's answer or a pid on that window.
    static std::optional<qint64> activeProcess();
    // Sends the _NET_ACTIVE_WINDOW request for the first top-level window of `pid` (the window
    // manager may refuse it); false when no such window is known.
    static bool requestActivation(qint64 pid);
    // Without a window manager (none named by the root's _NET_SUPPORTING_WM_CHECK), names `window`
    // (0 for none) as the root's _NET_ACTIVE_WINDOW, as a window manager would; for the simulated
    // applications, so that activeProcess() sees them in front. False with one, or without X11.
    static bool publishWithoutWindowManager(quint32 window);
};

} // namespace orvane::platform
