/*
 * Finds out whether a compositing manager runs by asking the X server who owns the selection such
 * a manager holds, and derives from it whether windows must be shaped. Nothing is cached, so the
 * answer follows a manager that starts or quits.
 */
#include "platform/X11Compositing.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace orvane::platform {

bool X11Compositing::isRunning() {
    const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    const auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return false;
    constexpr const char* name = "_NET_WM_CM_S0";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(std::strlen(name)), name), nullptr), &std::free);
    // If the name was never interned, no client can own the selection, and the second round trip
    // is spared.
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr), &std::free);
    return owner && owner->owner != XCB_WINDOW_NONE;
}

bool X11Compositing::needsShapedWindows() {
    // The platform is tested as well, because isRunning() is also false where there is no X11.
    return QGuiApplication::platformName() == u"xcb" && !isRunning();
}

} // namespace orvane::platform
