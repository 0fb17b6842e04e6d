#pragma once
// Photographs of windows by their number (ScreenCaptureKit and its permission on macOS). The
// core's ScreenCapture crops and checks the pictures; LinuxScreenCapture is the real service,
// FakeScreenCapture the tests'.

#include <QImage>
#include <memory>
#include <optional>

namespace orvane::platform {

class ScreenCapture {
public:
    // A window's picture at pixel size, and how many pixels make one point.
    struct WindowImage {
        QImage image;
        qreal scale = 1;
    };

    virtual ~ScreenCapture() = default;

    // The pre-flight check; never asks the user.
    virtual bool isGranted() const = 0;
    // Asks for the permission (the system's prompt, the first time); true when granted.
    virtual bool request() = 0;
    // The window with that number as it stands on screen; none when no window with that number is
    // on screen. Any other failure throws ScreenCaptureError.
    virtual std::optional<WindowImage> grab(quint32 windowNumber) = 0;

    static ScreenCapture& shared();
    static std::unique_ptr<ScreenCapture> makeShared();
};

} // namespace orvane::platform
