/*
 * Reads the active window's process from the root window's properties, asks the window manager to
 * activate another process's window, or writes the property itself when no manager runs. The
 * public calls first need Qt's xcb connection and give up without it. They share helpers that turn
 * a name into an atom, a property into 32-bit values and a window into its pid. Reads wait for the
 * server, and a failed reply counts as an absent value.
 */
#include "platform/X11ActiveWindow.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace orvane::platform {

namespace {

// xcb hands over replies allocated with malloc, so free must release them, not delete.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// The connection stays Qt's: callers may send on it but must not close it.
xcb_connection_t* connection() {
    const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    const auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// With onlyIfExists, a name that was never interned gives XCB_ATOM_NONE instead of a new atom.
// That is enough for reading, since no property can bear such a name.
xcb_atom_t atom(xcb_connection_t* c, const char* name, bool onlyIfExists = true) {
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, onlyIfExists, uint16_t(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::vector<uint32_t> values(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
    if (property == XCB_ATOM_NONE)
        return {};
    // The request counts in 32-bit units, so this allows 4096 values; a longer list is cut there.
    constexpr uint32_t maxValues = 4096;
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, maxValues), nullptr), &std::free);
    // A missing property answers with format 0, and one of another type with its own type; both
    // read as empty.
    if (!reply || reply->format != 32 || reply->type != type)
        return {};
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 12 bytes make three values.
    return std::vector<uint32_t>(data, data + xcb_get_property_value_length(reply.get()) / 4);
}

xcb_window_t rootOf(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

std::optional<qint64> pidOf(xcb_connection_t* c, xcb_window_t window) {
    const std::vector<uint32_t> pid = values(c, window, atom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL);
    return pid.empty() ? std::nullopt : std::optional<qint64>(pid.front());
}

} // namespace

std::optional<qint64> X11ActiveWindow::activeProcess() {
    xcb_connection_t* c = connection();
    if (!c)
        return std::nullopt;
    const std::vector<uint32_t> active = values(c, rootOf(c), atom(c, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    if (active.empty() || active.front() == XCB_WINDOW_NONE)
        return std::nullopt;
    return pidOf(c, active.front());
}

bool X11ActiveWindow::requestActivation(qint64 pid) {
    xcb_connection_t* c = connection();
    if (!c)
        return false;
    const xcb_window_t root = rootOf(c);
    // The window manager's list of managed windows; without one, the root's children.
    std::vector<uint32_t> windows = values(c, root, atom(c, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
    if (windows.empty()) {
        const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr), &std::free);
        if (tree) {
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            windows.assign(children, children + xcb_query_tree_children_length(tree.get()));
        }
    }
    const xcb_atom_t request = atom(c, "_NET_ACTIVE_WINDOW");
    for (const xcb_window_t window : windows) {
        // A window without a pid compares unequal to every pid and is passed over.
        if (pidOf(c, window) != pid || request == XCB_ATOM_NONE)
            continue;
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = request;
        event.data.data32[0] = 2; // asked for by a tool acting for the user
        event.data.data32[1] = XCB_CURRENT_TIME;
        // The event goes to the root, with the masks a window manager listens on, while its window
        // field names the target.
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
        // Nothing here waits for a reply, so without the flush the request could stay in xcb's
        // buffer.
        xcb_flush(c);
        return true;
    }
    return false;
}

bool X11ActiveWindow::publishWithoutWindowManager(quint32 window) {
    xcb_connection_t* c = connection();
    if (!c)
        return false;
    const xcb_window_t root = rootOf(c);
    if (!values(c, root, atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW).empty())
        return false;
    // The atom is created if need be, as without a window manager perhaps no client has named it
    // yet.
    const xcb_atom_t active = atom(c, "_NET_ACTIVE_WINDOW", false);
    if (active == XCB_ATOM_NONE)
        return false;
    const uint32_t value = window;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, active, XCB_ATOM_WINDOW, 32, 1, &value);
    xcb_flush(c);
    return true;
}

} // namespace orvane::platform
