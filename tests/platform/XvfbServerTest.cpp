#include "tests/platform/XvfbServer.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

using orvane::platform::XvfbServer;

namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* name, bool onlyIfExists) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, onlyIfExists, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

// A server that reset when its last client left would drop what that client put on the root (a
// simulated program's active window) and refuse the clients that come meanwhile (a program
// started right after another ended).
TEST(XvfbServerTest, WhatTheLastClientPutOnTheRootStaysForTheNextOne) {
    XvfbServer server;
    if (server.display().isEmpty())
        return XvfbServer::skipOrFail();
    const QByteArray display = server.display().toLatin1();

    xcb_connection_t* first = xcb_connect(display.constData(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(first), 0);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(first)).data->root;
    const uint32_t mark = 7;
    xcb_change_property(first, XCB_PROP_MODE_REPLACE, root, atom(first, "ORVANE_TEST_MARK", false), XCB_ATOM_CARDINAL,
                        32, 1, &mark);
    // A round trip: the property is set before the client goes.
    std::free(xcb_get_input_focus_reply(first, xcb_get_input_focus(first), nullptr));
    xcb_disconnect(first);

    xcb_connection_t* next = xcb_connect(display.constData(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(next), 0);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        next, xcb_get_property(next, 0, root, atom(next, "ORVANE_TEST_MARK", true), XCB_ATOM_CARDINAL, 0, 1), nullptr);
    ASSERT_TRUE(reply);
    ASSERT_EQ(xcb_get_property_value_length(reply), 4);
    EXPECT_EQ(*static_cast<const uint32_t*>(xcb_get_property_value(reply)), mark);
    std::free(reply);
    xcb_disconnect(next);
}

} // namespace
