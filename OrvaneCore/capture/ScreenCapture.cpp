/*
 * Gets a window's picture either from the platform's grab by number or, without the permission,
 * from the window's own drawing, and turns a missing result into a CaptureError. Insets are
 * applied by a crop that gives back the whole picture when the cut does not fit. The blank test
 * stands apart and works on any picture by shrinking it and counting bright pixels.
 */
#include "OrvaneCore/capture/ScreenCapture.h"

#include "OrvaneCore/model/CaptureError.h"

#include <QPainter>
#include <QRectF>
#include <array>

namespace orvane {

ScreenCapture::ScreenCapture(platform::ScreenCapture& capture) : capture_(capture) {}

QImage ScreenCapture::capture(quint32 windowNumber, const std::optional<Insets>& insets) {
    const auto grabbed = capture_.grab(windowNumber);
    if (!grabbed)
        throw CaptureError(CaptureError::Case::windowNotFound);
    if (!insets)
        return grabbed->image;
    return cropped(grabbed->image, grabbed->scale, *insets);
}

QImage ScreenCapture::capture(const CapturableWindow& window) {
    // The permission checked before the attempt, never after an error.
    if (capture_.isGranted())
        return capture(window.windowNumber());
    const auto content = window.renderContent();
    if (!content)
        throw CaptureError(CaptureError::Case::windowNotFound);
    // 8 bits per sample, four interleaved samples with alpha.
    QImage image = content->convertToFormat(QImage::Format_RGBA8888);
    if (image.isNull())
        throw CaptureError(CaptureError::Case::encodingFailed);
    return image;
}

QImage ScreenCapture::cropped(const QImage& image, qreal scale, const Insets& insets) {
    // Insets are in points and the picture in pixels, hence the scale: 800 pixels at scale 2 with
    // 10 points off each side leave 800 - 20 * 2 = 760.
    const qreal width = image.width() - (insets.left + insets.right) * scale;
    const qreal height = image.height() - (insets.top + insets.bottom) * scale;
    // The negated form also catches NaN, for which both comparisons are false, so the whole
    // picture is returned then as well.
    if (!(width > image.width() / 2.0 && height > image.height() / 2.0))
        return image;
    const QRect rect = QRectF(insets.left * scale, insets.top * scale, width, height).toAlignedRect();
    // Negative insets can push the rectangle past the edges, where copy would add transparent
    // pixels instead of failing.
    if (!image.rect().contains(rect))
        return image;
    return image.copy(rect);
}

bool ScreenCapture::isBlank(const QImage& image) {
    constexpr int side = 32;
    // R, G, B, A per pixel, premultiplied, over a zero-filled buffer.
    std::array<uchar, side * side * 4> pixels{};
    QImage reduced(pixels.data(), side, side, side * 4, QImage::Format_RGBA8888_Premultiplied);
    {
        // The inner block ends the painter before the buffer is read.
        QPainter painter(&reduced);
        if (!painter.isActive())
            return false;
        // Smooth, not the high-quality reduction.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(0, 0, side, side), image);
    }
    int lit = 0;
    for (int i = 0; i < side * side; ++i) {
        const uchar* p = pixels.data() + i * 4;
        // A sum of exactly 40, such as 20 + 15 + 5, is not lit. The values are premultiplied, so a
        // bright but nearly transparent pixel counts as dark.
        if (int(p[0]) + int(p[1]) + int(p[2]) > 40)
            ++lit;
    }
    // A null picture draws nothing and leaves the buffer at zero, so it counts as blank.
    return lit < 10;
}

} // namespace orvane
