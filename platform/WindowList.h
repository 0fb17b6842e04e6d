#pragma once
// The windows on screen, front to back (CGWindowListCopyWindowInfo on macOS), as raw entries
// the editions parse themselves: outside input, read with care. X11WindowList is the real list,
// FakeWindowList the tests'.

#include <QList>
#include <QVariantMap>
#include <memory>

namespace orvane::platform {

class WindowList {
public:
    // Keys of an entry. Bounds is a map of "X", "Y", "Width", "Height" in points (one point one
    // pixel here); the number is what ScreenCapture::grab takes.
    static constexpr const char* numberKey = "kCGWindowNumber";
    static constexpr const char* ownerPidKey = "kCGWindowOwnerPID";
    static constexpr const char* ownerNameKey = "kCGWindowOwnerName";
    static constexpr const char* boundsKey = "kCGWindowBounds";
    static constexpr const char* layerKey = "kCGWindowLayer";
    static constexpr const char* nameKey = "kCGWindowName";
    static constexpr const char* alphaKey = "kCGWindowAlpha";

    virtual ~WindowList() = default;

    // On-screen windows front to back, desktop elements left out; empty when the list is
    // unavailable. Any thread.
    virtual QList<QVariantMap> onScreenWindows() const = 0;
    // Height of the title bar a window's bounds include above its content.
    virtual double titleBarHeight() const = 0;

    static WindowList& shared();
    static std::unique_ptr<WindowList> makeShared();
};

} // namespace orvane::platform
