/*
 * Turns client messages on the X root window into a Qt signal. The constructor opens the
 * connection, looks up the atom, selects events on the root and gives the descriptor to a socket
 * notifier; the event loop then calls readEvents() as data arrives. connection_ is set once that
 * setup has succeeded, so it stays null after an early return.
 */
#include "sim/app/ActivationRequestWatch.h"

#include <QSocketNotifier>

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace orvane::sim {

ActivationRequestWatch::ActivationRequestWatch(QObject* parent) : QObject(parent) {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    // xcb_connect() returns an object even on failure, and that one needs xcb_disconnect() too.
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    static const char name[] = "_NET_ACTIVE_WINDOW";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    if (!atom) {
        xcb_disconnect(c);
        return;
    }
    requestAtom_ = atom->atom;
    std::free(atom);
    // The request goes to clients selecting structure changes on the root; redirection stays free
    // for a window manager that may come.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    connection_ = c;
    notifier_ = new QSocketNotifier(xcb_get_file_descriptor(c), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ActivationRequestWatch::readEvents);
}

ActivationRequestWatch::~ActivationRequestWatch() {
    if (connection_)
        xcb_disconnect(connection_);
}

void ActivationRequestWatch::readEvents() {
    // Reads until the queue is empty: xcb may take several events off the socket at once, and the
    // notifier does not fire for those already read.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        // The top bit marks an event sent by a client: 161 & 0x7f = 33, a client message.
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            if (message->type == requestAtom_ && message->format == 32)
                emit requested(message->window);
        }
        std::free(event);
    }
    if (xcb_connection_has_error(connection_)) {
        // The server went away: nothing more will come.
        notifier_->setEnabled(false);
    }
}

} // namespace orvane::sim
