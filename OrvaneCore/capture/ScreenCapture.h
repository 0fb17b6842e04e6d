#pragma once
// Photographs of one window: any window by its number (cut by edge insets in points), one of the
// program's own windows (drawn in process when the permission is missing), and the test that
// tells a blank picture. Used by the capture of a unit, the DAW captures and the picture import.

#include "OrvaneCore/capture/CapturableWindow.h"
#include "platform/ScreenCapture.h"

#include <QImage>
#include <optional>

namespace orvane {

class ScreenCapture {
public:
    // Edge insets in points.
    struct Insets {
        qreal top = 0;
        qreal left = 0;
        qreal bottom = 0;
        qreal right = 0;
    };

    explicit ScreenCapture(platform::ScreenCapture& capture = platform::ScreenCapture::shared());

    // Throws CaptureError windowNotFound when no window with that number is on screen; other
    // failures of the platform pass through unchanged. Insets never cause an error.
    QImage capture(quint32 windowNumber, const std::optional<Insets>& insets = std::nullopt);
    // With the permission, the grab by number (its errors pass through, no second attempt); without
    // it, the window's own drawing: windowNotFound without content, encodingFailed when the drawing
    // could not be made.
    QImage capture(const CapturableWindow& window);

    // Fewer than 10 of the 32 x 32 pixels of the reduced picture are brighter than R + G + B = 40.
    static bool isBlank(const QImage& image);
    // The part of the picture the insets leave, when it keeps more than half of each side.
    static QImage cropped(const QImage& image, qreal scale, const Insets& insets);

private:
    platform::ScreenCapture& capture_;
};

} // namespace orvane
