/*
 * Finds the window that owns the system tray selection, reads the foreground colour from a
 * property on it, and signals when that colour may have changed. The constructor caches the root
 * and the atoms, installs the event filter and selects property events on the current owner. From
 * then on the filter compares events with those cached values, and moves the watch when a MANAGER
 * message announces a new owner. No colour is stored: each read asks the server again.
 */
#include "platform/X11TrayColour.h"

#include <QGuiApplication>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace orvane::platform {

namespace {

// xcb hands over replies as malloc'd memory, so they must go back through free, not delete.
template <typename T> std::unique_ptr<T, decltype(&std::free)> reply(T* pointer) {
    return std::unique_ptr<T, decltype(&std::free)>(pointer, &std::free);
}

quint32 atom(xcb_connection_t* connection, const QByteArray& name) {
    const auto answer = reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, quint16(name.size()), name.constData()), nullptr));
    return answer ? answer->atom : quint32(XCB_ATOM_NONE);
}

} // namespace

X11TrayColour::X11TrayColour(QObject* parent) : QObject(parent) {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = application ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // On this return connection_ stays null, which foreground() tests before it sends a request.
    if (!x11 || !x11->connection())
        return;
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x11->connection()));
    if (!screens.rem)
        return;
    connection_ = x11->connection();
    application_ = application;
    root_ = screens.data->root;
    selection_ = atom(connection_, "_NET_SYSTEM_TRAY_S0");
    colours_ = atom(connection_, "_NET_SYSTEM_TRAY_COLORS");
    managerMessage_ = atom(connection_, "MANAGER");
    application->installNativeEventFilter(this);
    watchManager();
}

X11TrayColour::~X11TrayColour() {
    if (application_)
        application_->removeNativeEventFilter(this);
}

quint32 X11TrayColour::manager() const {
    const auto owner =
        reply(xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, selection_), nullptr));
    return owner ? owner->owner : quint32(XCB_WINDOW_NONE);
}

std::optional<QColor> X11TrayColour::foreground() const {
    if (!connection_)
        return std::nullopt;
    const quint32 window = manager();
    if (window == XCB_WINDOW_NONE)
        return std::nullopt;
    // Normal, error, warning and success colours, each as red, green and blue of 16 bits.
    const auto property = reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, colours_, XCB_ATOM_CARDINAL, 0, 12), nullptr));
    // Three 32-bit items, 12 bytes, are enough, as only the first colour is used. Another format
    // would make the cast below misread the data.
    if (!property || property->format != 32 || xcb_get_property_value_length(property.get()) < 3 * 4)
        return std::nullopt;
    const auto* values = static_cast<const quint32*>(xcb_get_property_value(property.get()));
    return QColor::fromRgba64(quint16(values[0]), quint16(values[1]), quint16(values[2]));
}

void X11TrayColour::watchManager() {
    watched_ = manager();
    if (watched_ == XCB_WINDOW_NONE)
        return;
    // Added to what Qt's connection already asks of that window.
    const auto attributes =
        reply(xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, watched_), nullptr));
    if (!attributes)
        return;
    // The server replaces this client's whole mask for the window, so writing the property bit
    // alone would cancel the events Qt had selected there.
    const quint32 mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection_, watched_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
}

bool X11TrayColour::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client, as MANAGER announcements are; left in, it
    // would defeat the comparisons below.
    const quint8 type = event->response_type & 0x7f;
    if (type == XCB_PROPERTY_NOTIFY) {
        const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (watched_ != XCB_WINDOW_NONE && property->window == watched_ && property->atom == colours_)
            emit changed();
    } else if (type == XCB_CLIENT_MESSAGE) {
        const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
        // The second data item names the selection that was taken, so announcements for other
        // selections are ignored.
        if (client->window == root_ && client->type == managerMessage_ && client->format == 32 &&
            client->data.data32[1] == selection_) {
            watchManager();
            emit changed();
        }
    }
    return false;
}

} // namespace orvane::platform
