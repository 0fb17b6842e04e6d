/*
 * Photographs a window given its X number, first as one of this program's own through Qt, then as
 * another program's through an xcb connection. The second way asks for the window's state and
 * geometry, clips it to the root window, fetches the pixels and matches them to a QImage format.
 * An empty result covers a window that is missing, hidden, off the root or out of reach, while an
 * exception means that the window was found but gave no usable image.
 */
#include "platform/LinuxScreenCapture.h"

#include "platform/ScreenCaptureError.h"
#include "platform/X11Session.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QWindow>
#include <cstdlib>
#include <xcb/xcb.h>

namespace orvane::platform {

namespace {

// xcb hands out replies allocated with malloc and leaves them to the caller, so they are released
// with free, not delete.
template <typename T> struct FreeReply {
    void operator()(T* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply<T>>;

// The QImage format of a Z-pixmap reply; Invalid for layouts we do not read.
QImage::Format imageFormat(const xcb_setup_t* setup, uint8_t depth, int& bitsPerPixel, int& scanlinePad) {
    // Stays 0 when the server lists no format for this depth, and then none of the cases below
    // match.
    bitsPerPixel = 0;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it)) {
        if (it.data->depth == depth) {
            bitsPerPixel = it.data->bits_per_pixel;
            scanlinePad = it.data->scanline_pad;
        }
    }
    // The bytes go to QImage without being swapped, so a server that sends the most significant
    // byte first is refused.
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return QImage::Format_Invalid;
    // At depth 24 the fourth byte carries no colour, and RGB32 ignores it; at depth 32 it is read
    // as alpha, with the colours already multiplied by it.
    if (bitsPerPixel == 32 && depth == 24)
        return QImage::Format_RGB32;
    if (bitsPerPixel == 32 && depth == 32)
        return QImage::Format_ARGB32_Premultiplied;
    if (bitsPerPixel == 16 && depth == 16)
        return QImage::Format_RGB16;
    return QImage::Format_Invalid;
}

} // namespace

LinuxScreenCapture::LinuxScreenCapture(QString display) : display_(std::move(display)) {}

LinuxScreenCapture::~LinuxScreenCapture() {
    if (connection_)
        xcb_disconnect(connection_);
}

std::unique_ptr<LinuxScreenCapture> LinuxScreenCapture::forSession() {
    return std::make_unique<LinuxScreenCapture>(X11Session::display());
}

std::optional<ScreenCapture::WindowImage> LinuxScreenCapture::grab(quint32 windowNumber) {
    // An exception for one of our own windows passes straight through, so the X connection is not
    // tried for it.
    if (auto own = grabOwn(windowNumber))
        return own;
    return grabForeign(windowNumber);
}

std::optional<ScreenCapture::WindowImage> LinuxScreenCapture::grabOwn(quint32 windowNumber) const {
    // Qt's window list needs a QGuiApplication; without one, no window counts as our own and the
    // number goes to grabForeign().
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return std::nullopt;
    for (QWindow* window : QGuiApplication::allWindows()) {
        // handle() first: winId() would create a native window for one that has none.
        if (!window->handle() || !window->isVisible() || window->winId() != windowNumber)
            continue;
        // A window without a screen yields a null pixmap, so both failures end in the same
        // exception.
        QScreen* screen = window->screen();
        const QPixmap pixmap = screen ? screen->grabWindow(window->winId()) : QPixmap();
        if (pixmap.isNull())
            throw ScreenCaptureError(QStringLiteral("La fenêtre n'a pas pu être photographiée."));
        return WindowImage{pixmap.toImage(), window->devicePixelRatio()};
    }
    return std::nullopt;
}

xcb_connection_t* LinuxScreenCapture::connection() {
    return X11Session::reconnected(connection_, display_);
}

std::optional<ScreenCapture::WindowImage> LinuxScreenCapture::grabForeign(quint32 windowNumber) {
    xcb_connection_t* c = connection();
    if (!c)
        return std::nullopt;
    // Both requests are sent before either reply is awaited, which costs one round trip instead of
    // two.
    const auto attributesCookie = xcb_get_window_attributes(c, windowNumber);
    const auto geometryCookie = xcb_get_geometry(c, windowNumber);
    Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(c, attributesCookie, nullptr));
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, geometryCookie, nullptr));
    // An unknown window number gives null replies. The server answers an image request for an
    // unviewable window with an error, so such a window is turned away here.
    if (!attributes || !geometry || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return std::nullopt;

    // Only the part of the window that lies on the root window can be read.
    Reply<xcb_get_geometry_reply_t> root(xcb_get_geometry_reply(c, xcb_get_geometry(c, geometry->root), nullptr));
    // The geometry's own x and y are relative to the parent, often a window manager's frame, so
    // the server is asked where the window's corner lies on the root.
    Reply<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, windowNumber, geometry->root, 0, 0), nullptr));
    if (!root || !origin)
        return std::nullopt;
    // The root is moved into the window's coordinates before the two are intersected. A window of
    // 800 by 600 whose corner is at -100, 50 on a root of 1920 by 1080 meets the rectangle at 100,
    // -50, which leaves 700 by 600 starting at 100, 0.
    const QRect visible = QRect(0, 0, geometry->width, geometry->height)
                              .intersected(QRect(-origin->dst_x, -origin->dst_y, root->width, root->height));
    if (visible.isEmpty())
        return std::nullopt;

    // Received here so that it can be freed; it stays null when the connection itself broke, which
    // free accepts.
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_image_reply_t> image(
        xcb_get_image_reply(c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, windowNumber, visible.x(), visible.y(),
                                          visible.width(), visible.height(), ~0u),
                            &error));
    if (!image) {
        // The window went away between the questions.
        std::free(error);
        return std::nullopt;
    }
    int bitsPerPixel = 0;
    int scanlinePad = 32;
    const QImage::Format format = imageFormat(xcb_get_setup(c), image->depth, bitsPerPixel, scanlinePad);
    if (format == QImage::Format_Invalid || scanlinePad <= 0)
        throw ScreenCaptureError(QStringLiteral("Format de pixels de la fenêtre non pris en charge."));
    const qsizetype bitsPerLine = qsizetype(visible.width()) * bitsPerPixel;
    // Each row is padded to a whole number of scanline units. With 701 pixels of 16 bits and a pad
    // of 32, 11216 bits round up to 11232, so the stride is 1404 bytes.
    const qsizetype stride = (bitsPerLine + scanlinePad - 1) / scanlinePad * scanlinePad / 8;
    const qsizetype length = xcb_get_image_data_length(image.get());
    // QImage trusts the stride and height it is given, so a shorter reply would be read past its
    // end.
    if (length < stride * visible.height())
        throw ScreenCaptureError(QStringLiteral("Image de la fenêtre incomplète."));
    const QImage view(xcb_get_image_data(image.get()), visible.width(), visible.height(), stride, format);
    // The view only borrows the reply's buffer, which is freed on return; the copy owns its
    // pixels.
    return WindowImage{view.copy(), 1};
}

} // namespace orvane::platform
