#pragma once
// The window list on X11, read on an xcb connection of its own (opened on first use, again after
// the server went away): the root's children front to back, a window manager's frame stood for
// by its client (the window carrying WM_STATE), viewable windows only, desktop windows left out.
// Bounds are the client's area in root coordinates, without the manager's frame; titles and
// other properties are read with a cap, as any program may set them. Any thread.

#include "platform/WindowList.h"

#include <QString>
#include <mutex>

struct xcb_connection_t;

namespace orvane::platform {

class X11WindowList : public WindowList {
public:
    // Longest title read, in bytes; a longer one is cut at a character's boundary.
    static constexpr int titleLimit = 4096;

    // `display` names the X display ("" : the list is always empty).
    explicit X11WindowList(QString display);
    ~X11WindowList() override;
    X11WindowList(const X11WindowList&) = delete;
    X11WindowList& operator=(const X11WindowList&) = delete;

    // $DISPLAY, or no display under a Wayland session.
    static std::unique_ptr<X11WindowList> forSession();

    QList<QVariantMap> onScreenWindows() const override;
    double titleBarHeight() const override { return 0; }

private:
    xcb_connection_t* connectionLocked() const;

    const QString display_;
    mutable std::mutex mutex_;
    mutable xcb_connection_t* connection_ = nullptr;
};

} // namespace orvane::platform
