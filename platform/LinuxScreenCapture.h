#pragma once
// Window photographs on Linux: the program's own windows through Qt's screen grab (xcb and the
// offscreen platform), other programs' windows through an X connection of our own, opened on
// first use. The permission is always granted here. Used from the main thread.

#include "platform/ScreenCapture.h"

#include <QString>
#include <memory>

struct xcb_connection_t;

namespace orvane::platform {

class LinuxScreenCapture : public ScreenCapture {
public:
    // `display` names the X display for other programs' windows ("" : none are ever found).
    explicit LinuxScreenCapture(QString display);
    ~LinuxScreenCapture() override;
    LinuxScreenCapture(const LinuxScreenCapture&) = delete;
    LinuxScreenCapture& operator=(const LinuxScreenCapture&) = delete;

    // $DISPLAY, or no display under a Wayland session.
    static std::unique_ptr<LinuxScreenCapture> forSession();

    bool isGranted() const override { return true; }
    bool request() override { return true; }
    std::optional<WindowImage> grab(quint32 windowNumber) override;

private:
    std::optional<WindowImage> grabOwn(quint32 windowNumber) const;
    std::optional<WindowImage> grabForeign(quint32 windowNumber);
    xcb_connection_t* connection();

    QString display_;
    xcb_connection_t* connection_ = nullptr;
};

} // namespace orvane::platform
