/*
 * Builds a front-to-back snapshot of the windows on an X display, asking the server again on each
 * call. onScreenWindows() holds the mutex for the whole pass, because the connection, which it may
 * replace, is shared between threads. For a viewable child of the root it finds the client window,
 * derives a layer from type and state, then collects bounds, owner, title and opacity into a map.
 * Windows can vanish between two requests, so a missing reply counts as an absent value and costs
 * one window or one field, not the pass.
 */
#include "platform/X11WindowList.h"

#include "platform/X11Session.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

namespace orvane::platform {

namespace {

template <typename T> struct FreeReply {
    void operator()(T* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply<T>>;

// Indexes into both atomNames and Atoms, so the order here must match the order of the names. A
// constant without a name would leave a null pointer in the array, which strlen in internAtoms()
// would then read.
enum Atom {
    wmState,
    wmName,
    netWmName,
    netWmPid,
    opacity,
    windowType,
    typeDesktop,
    typeDock,
    typeUtility,
    typeNotification,
    typeTooltip,
    typePopupMenu,
    typeDropdownMenu,
    typeCombo,
    typeDnd,
    netWmState,
    stateAbove,
    atomCount
};

constexpr std::array<const char*, atomCount> atomNames{
    "WM_STATE",
    "WM_NAME",
    "_NET_WM_NAME",
    "_NET_WM_PID",
    "_NET_WM_WINDOW_OPACITY",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_DESKTOP",
    "_NET_WM_WINDOW_TYPE_DOCK",
    "_NET_WM_WINDOW_TYPE_UTILITY",
    "_NET_WM_WINDOW_TYPE_NOTIFICATION",
    "_NET_WM_WINDOW_TYPE_TOOLTIP",
    "_NET_WM_WINDOW_TYPE_POPUP_MENU",
    "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU",
    "_NET_WM_WINDOW_TYPE_COMBO",
    "_NET_WM_WINDOW_TYPE_DND",
    "_NET_WM_STATE",
    "_NET_WM_STATE_ABOVE",
};

// The layers of the macOS window list that the editions know.
constexpr int normalLayer = 0;
constexpr int aboveLayer = 3;
constexpr int dockLayer = 20;
constexpr int popUpLayer = 25;

// How deep below a top-level window its client is looked for (a manager's frame and its parts).
constexpr int clientDepth = 4;
// The most atoms read from a list property (window types, states).
constexpr uint32_t listLimit = 64;

using Atoms = std::array<xcb_atom_t, atomCount>;

Atoms internAtoms(xcb_connection_t* c) {
    std::array<xcb_intern_atom_cookie_t, atomCount> cookies{};
    // All 17 requests go out before the first reply is awaited, so they cost about one round trip
    // instead of 17.
    for (size_t i = 0; i < atomCount; ++i)
        cookies[i] = xcb_intern_atom(c, 0, uint16_t(std::strlen(atomNames[i])), atomNames[i]);
    Atoms atoms{};
    for (size_t i = 0; i < atomCount; ++i) {
        const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookies[i], nullptr));
        atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    return atoms;
}

Reply<xcb_get_property_reply_t> property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type,
                                         uint32_t longs) {
    // An atom that could not be interned counts as a property the window lacks.
    if (name == XCB_ATOM_NONE)
        return nullptr;
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, longs), nullptr));
    // The server also answers for a property that does not exist, with type NONE; folding that
    // into null leaves callers one test. A property of another type than asked for does pass, with
    // its real type and no value bytes, so callers check format and length themselves.
    if (!reply || reply->type == XCB_ATOM_NONE)
        return nullptr;
    return reply;
}

std::optional<uint32_t> cardinal(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name) {
    const auto reply = property(c, window, name, XCB_ATOM_CARDINAL, 1);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
}

std::vector<xcb_atom_t> atomList(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name) {
    const auto reply = property(c, window, name, XCB_ATOM_ATOM, listLimit);
    if (!reply || reply->format != 32)
        return {};
    const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes and an atom takes 4, so 12 bytes give three atoms, and a property of
    // the wrong type gives an empty list.
    return std::vector<xcb_atom_t>(data, data + xcb_get_property_value_length(reply.get()) / 4);
}

bool hasProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name) {
    // Zero longs are asked for, since the type in the reply already tells whether the property
    // exists.
    return property(c, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0) != nullptr;
}

// A text property, at most titleLimit bytes; a UTF-8 character cut by the limit is dropped.
std::optional<QString> text(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name, xcb_atom_t latin1) {
    // The request counts in units of 4 bytes: 4096 bytes are 1024 units.
    const auto reply = property(c, window, name, XCB_GET_PROPERTY_TYPE_ANY, X11WindowList::titleLimit / 4);
    if (!reply || reply->format != 8)
        return std::nullopt;
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
    qsizetype length = xcb_get_property_value_length(reply.get());
    // Latin-1 has one byte per character, so the limit cannot split one. Text of other types is
    // decoded as UTF-8.
    if (reply->type == latin1)
        return QString::fromLatin1(data, length);
    if (reply->bytes_after > 0) {
        // Back to the start of the last character, and keep it only when it is whole.
        qsizetype start = length;
        while (start > 0 && (uchar(data[start - 1]) & 0xC0) == 0x80)
            --start;
        if (start > 0) {
            const uchar lead = uchar(data[start - 1]);
            // The lead byte tells how long the character should be. If 4096 bytes end in E2 82,
            // the lead is at 4094 and promises 3 bytes, but only 2 are there, so the length drops
            // to 4094.
            const qsizetype size = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            length = length - (start - 1) >= size ? length : start - 1;
        }
    }
    return QString::fromUtf8(data, length);
}

// The window carrying WM_STATE at or below `window` (breadth first), else `window` itself: without
// a window manager, top-level windows are their own clients.
xcb_window_t clientOf(xcb_connection_t* c, xcb_window_t window, xcb_atom_t state) {
    std::vector<xcb_window_t> level{window};
    // Depth 0 tests the window itself and depth 4 is the last level tested, which bounds the
    // number of requests for a deeply nested window.
    for (int depth = 0; depth <= clientDepth && !level.empty(); ++depth) {
        std::vector<xcb_window_t> next;
        for (const xcb_window_t candidate : level) {
            if (hasProperty(c, candidate, state))
                return candidate;
            const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, candidate), nullptr));
            // The candidate is gone; the rest of its level is still searched.
            if (!tree)
                continue;
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            next.insert(next.end(), children, children + xcb_query_tree_children_length(tree.get()));
        }
        level = std::move(next);
    }
    return window;
}

QString processName(qint64 pid) {
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    // The kernel ends the name with a newline, which trimmed() removes.
    return QString::fromUtf8(comm.read(64)).trimmed();
}

// The first match wins, so the order of the tests matters: a dock that is also kept above gets 20,
// not 3, and an override-redirect dock gets 25. No value means the window is to be left out, which
// a desktop window is even when it is override-redirect.
std::optional<int> layerOf(xcb_connection_t* c, const Atoms& atoms, xcb_window_t client, bool overrideRedirect) {
    const std::vector<xcb_atom_t> types = atomList(c, client, atoms[windowType]);
    const auto typed = [&](Atom type) { return std::find(types.begin(), types.end(), atoms[type]) != types.end(); };
    if (typed(typeDesktop))
        return std::nullopt;
    if (overrideRedirect || typed(typeNotification) || typed(typeTooltip) || typed(typePopupMenu) ||
        typed(typeDropdownMenu) || typed(typeCombo) || typed(typeDnd))
        return popUpLayer;
    if (typed(typeDock))
        return dockLayer;
    const std::vector<xcb_atom_t> states = atomList(c, client, atoms[netWmState]);
    if (typed(typeUtility) || std::find(states.begin(), states.end(), atoms[stateAbove]) != states.end())
        return aboveLayer;
    return normalLayer;
}

} // namespace

X11WindowList::X11WindowList(QString display) : display_(std::move(display)) {}

X11WindowList::~X11WindowList() {
    if (connection_)
        xcb_disconnect(connection_);
}

std::unique_ptr<X11WindowList> X11WindowList::forSession() {
    return std::make_unique<X11WindowList>(X11Session::display());
}

// The caller must hold mutex_, as this may close connection_ and put another in its place. The
// pointer it returns is good only while that lock is held.
xcb_connection_t* X11WindowList::connectionLocked() const {
    return X11Session::reconnected(connection_, display_);
}

QList<QVariantMap> X11WindowList::onScreenWindows() const {
    std::lock_guard lock(mutex_);
    xcb_connection_t* c = connectionLocked();
    if (!c)
        return {};
    const Atoms atoms = internAtoms(c);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    if (!tree)
        return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());

    QList<QVariantMap> windows;
    // The root lists its children bottom first.
    for (int i = count - 1; i >= 0; --i) {
        const xcb_window_t frame = children[i];
        const Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, frame), nullptr));
        // These tests look at the root's child, before the costlier search for its client.
        // Input-only windows draw nothing, so they are not listed.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE ||
            attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY)
            continue;
        const xcb_window_t client = clientOf(c, frame, atoms[wmState]);
        const auto layer = layerOf(c, atoms, client, attributes->override_redirect);
        if (!layer)
            continue;
        // Geometry gives a position relative to the parent, so only the size is taken from it. A
        // client at (2, 24) in a borderless frame at (100, 50) is translated to (102, 74) on the
        // root.
        const Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, client), nullptr));
        const Reply<xcb_translate_coordinates_reply_t> origin(
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, client, root, 0, 0), nullptr));
        if (!geometry || !origin)
            continue; // gone meanwhile

        QVariantMap entry{
            {numberKey, quint32(client)},
            {layerKey, *layer},
            {boundsKey, QVariantMap{{QStringLiteral("X"), double(origin->dst_x)},
                                    {QStringLiteral("Y"), double(origin->dst_y)},
                                    {QStringLiteral("Width"), double(geometry->width)},
                                    {QStringLiteral("Height"), double(geometry->height)}}},
        };
        // Without a usable process id both owner keys stay out of the entry; a process whose name
        // cannot be read still gets its id.
        if (const auto pid = cardinal(c, client, atoms[netWmPid]); pid && *pid > 0) {
            entry.insert(ownerPidKey, qint64(*pid));
            const QString owner = processName(qint64(*pid));
            if (!owner.isEmpty())
                entry.insert(ownerNameKey, owner);
        }
        // WM_NAME is asked only when _NET_WM_NAME is absent or not 8-bit text; an empty title
        // counts as found and is kept.
        auto title = text(c, client, atoms[netWmName], XCB_ATOM_STRING);
        if (!title)
            title = text(c, client, atoms[wmName], XCB_ATOM_STRING);
        if (title)
            entry.insert(nameKey, *title);
        // Set by the client, or copied to its frame by the manager.
        auto alpha = cardinal(c, client, atoms[opacity]);
        if (!alpha && frame != client)
            alpha = cardinal(c, frame, atoms[opacity]);
        // The full 32-bit range maps to 0 through 1, so 0x80000000 gives about 0.5. A window
        // without the property is opaque.
        entry.insert(alphaKey, alpha ? double(*alpha) / double(0xFFFFFFFFu) : 1.0);
        windows.append(entry);
    }
    return windows;
}

} // namespace orvane::platform
