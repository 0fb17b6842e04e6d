#pragma once
// A desktop panel's system tray, as another X client: it takes the tray selection of the first
// screen when asked (telling the other clients, as a panel that starts does), names the colours
// it wants icons drawn in, takes the icons that ask to dock and shows them in its own window.

#include <QList>
#include <QRgb>
#include <QString>
#include <QtGlobal>
#include <cstdlib>
#include <optional>
#include <xcb/xcb.h>

namespace orvane::platform::x11test {

class FakeSystemTray {
public:
    static constexpr int iconSide = 22;

    // On the display named, else on DISPLAY's.
    explicit FakeSystemTray(const QString& display = {})
        : connection_(xcb_connect(display.isEmpty() ? nullptr : display.toLocal8Bit().constData(), nullptr)) {
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        selection_ = atom("_NET_SYSTEM_TRAY_S0");
        colours_ = atom("_NET_SYSTEM_TRAY_COLORS");
        opcode_ = atom("_NET_SYSTEM_TRAY_OPCODE");
    }
    ~FakeSystemTray() { xcb_disconnect(connection_); }
    FakeSystemTray(const FakeSystemTray&) = delete;
    FakeSystemTray& operator=(const FakeSystemTray&) = delete;

    bool isConnected() const { return !xcb_connection_has_error(connection_); }

    // The panel starts: a light window of its own, the colours it names, then the selection.
    void appear(std::optional<QRgb> foreground) {
        window_ = xcb_generate_id(connection_);
        const quint32 values[] = {screen_->white_pixel};
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen_->root, 0, 0, 200, 40, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, XCB_CW_BACK_PIXEL, values);
        xcb_map_window(connection_, window_);
        if (foreground)
            setForeground(*foreground);
        xcb_set_selection_owner(connection_, window_, selection_, XCB_CURRENT_TIME);
        xcb_client_message_event_t manager{};
        manager.response_type = XCB_CLIENT_MESSAGE;
        manager.format = 32;
        manager.window = screen_->root;
        manager.type = atom("MANAGER");
        manager.data.data32[0] = XCB_CURRENT_TIME;
        manager.data.data32[1] = selection_;
        manager.data.data32[2] = window_;
        xcb_send_event(connection_, 0, screen_->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&manager));
        sync();
    }
    // Normal, error, warning and success colours all `foreground`, 16 bits a channel.
    void setForeground(QRgb foreground) {
        quint32 values[12];
        for (int i = 0; i < 12; i += 3) {
            values[i] = quint32(qRed(foreground)) * 257;
            values[i + 1] = quint32(qGreen(foreground)) * 257;
            values[i + 2] = quint32(qBlue(foreground)) * 257;
        }
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, colours_, XCB_ATOM_CARDINAL, 32, 12, values);
        sync();
    }

    // The window of the last icon that asked to dock, taken into the tray and shown; 0 while
    // none has asked. A program may dock its icon again in a new window.
    xcb_window_t dockedIcon() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE && message->type == opcode_ &&
                message->data.data32[1] == 0 && message->data.data32[2] != icon_) {
                icon_ = message->data.data32[2];
                shown_ = false;
            }
            std::free(event);
        }
        if (icon_ && !shown_) {
            xcb_reparent_window(connection_, icon_, window_, 4, 4);
            const quint32 size[] = {iconSide, iconSide};
            xcb_configure_window(connection_, icon_, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
            xcb_map_window(connection_, icon_);
            sync();
            shown_ = true;
        }
        return icon_;
    }
    // The icon's pixels as shown.
    QList<QRgb> iconPixels() {
        dockedIcon();
        // Above the program's own windows, which may have been raised over the panel since.
        const quint32 above[] = {XCB_STACK_MODE_ABOVE};
        xcb_configure_window(connection_, window_, XCB_CONFIG_WINDOW_STACK_MODE, above);
        sync();
        QList<QRgb> pixels;
        xcb_get_image_reply_t* image = xcb_get_image_reply(
            connection_, xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, icon_, 0, 0, iconSide, iconSide, ~0u),
            nullptr);
        if (!image)
            return pixels;
        const int length = xcb_get_image_data_length(image);
        const quint8* data = xcb_get_image_data(image);
        // 24-bit depth in 32-bit pixels, blue first.
        for (int i = 0; i + 3 < length; i += 4)
            pixels << qRgb(data[i + 2], data[i + 1], data[i]);
        std::free(image);
        return pixels;
    }

private:
    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, quint16(qstrlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }
    void sync() { std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); }

    xcb_connection_t* connection_;
    const xcb_screen_t* screen_ = nullptr;
    xcb_atom_t selection_ = 0;
    xcb_atom_t colours_ = 0;
    xcb_atom_t opcode_ = 0;
    xcb_window_t window_ = 0;
    xcb_window_t icon_ = 0;
    bool shown_ = false;
};

} // namespace orvane::platform::x11test
