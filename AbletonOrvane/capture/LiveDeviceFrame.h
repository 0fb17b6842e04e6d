#pragma once
// Where a Live device lies in a photograph of Live's main window, found two ways: from Live's
// accessibility tree (method a) and from the difference with a photograph taken before the device
// was loaded (method b), then a decision that weighs both. The device capture crops what the
// decision keeps and journals every detail text. Pure functions of their inputs; any thread.

#include "AbletonOrvane/capture/LiveWindow.h"
#include "AbletonOrvane/capture/LiveWindows.h"
#include "platform/CancellationToken.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace orvane::live {

class LiveDeviceFrame {
public:
    LiveDeviceFrame() = delete;

    // Method a's answer, in screen points.
    struct AXResult {
        std::optional<QRectF> device;
        // The element identified "TrackView", when it has a frame.
        std::optional<QRectF> zone;
        // n of the chosen "TrackView.Device[n]"; 0 for the structural fallback.
        std::optional<int> position;
        QString detail;
        // The device is the element "TrackView.Device[0]" rather than a group titled like it.
        bool byStructure = false;

        bool operator==(const AXResult&) const = default;
    };

    // Method b's answer, in pixels of the current image.
    struct ImageResult {
        std::optional<QRectF> rect;
        QString detail;

        bool operator==(const ImageResult&) const = default;
    };

    struct Decision {
        // Whole pixels inside the image; none when nothing may be cropped.
        std::optional<QRectF> rect;
        // "a", "b" or "a+b"; none without a rectangle inside the image.
        std::optional<QString> method;
        // The rectangle reaches the right edge of the device zone or of the image.
        bool tooNarrow = false;
        QString detail;

        bool operator==(const Decision&) const = default;
    };

    // Bounds of the walk of Live's tree.
    static constexpr int maximumNodes = 20000;
    static constexpr int maximumDepth = 40;
    static constexpr float messagingTimeout = 3.0f;

    // The device named `deviceName` in the tree of the Live running as `pid`, whose main window
    // has `windowFrame` in the window list. Blocks on accessibility requests; the walk ends at the
    // first one Live leaves unanswered, keeping what it read, and as soon as `cancel` fires (the
    // caller then drops the result).
    static AXResult locateByAccessibility(qint32 pid, const QRectF& windowFrame, const QString& deviceName,
                                          const platform::CancellationToken& cancel);
    // Live's main window among its visible windows: the one titled "… Ableton Live …", else the
    // largest untitled one (no titles without the screen-recording permission); never another
    // titled window, a plug-in's window larger than Live's included. None without such a window.
    static std::optional<LiveWindow> mainWindow(const LiveWindows& windows);
    // "(10, 20, 300×120)": origin and size truncated toward zero.
    static QString rectText(const QRectF& rect);

    // `scale` is the number of image pixels per point of the window.
    static ImageResult locateByImage(const QImage& reference, const QImage& current, double scale);
    // `a`, `b` and `zone` in pixels of the window image.
    static Decision decide(const std::optional<QRectF>& a, const std::optional<QRectF>& b,
                           const std::optional<QRectF>& zone, double imageWidth, double imageHeight, double scale);
};

} // namespace orvane::live
