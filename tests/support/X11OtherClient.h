/*
 * Sends input and window requests to the X server over a connection of its own, so the server
 * treats it as a separate program. Keys are given as keysyms and turned into keycodes through the
 * server's current mapping. Calls that send input or map a window end with a round trip, so the
 * server has handled them on return. The program under test may still have to read the resulting
 * events. Grabs and windows belong to the connection and last until they are released or it
 * closes.
 */
#pragma once
// Another X client for the tests under Xvfb: it plays the user through XTest (keys, pointer,
// buttons) and another program through its key grabs and windows.

#include <QPoint>
#include <QRect>
#include <QtGlobal>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <initializer_list>
#include <iterator>

namespace orvane::testing {

class OtherClient {
public:
    // The null name makes xcb use the DISPLAY variable, so a server must be running there. The
    // root window is that of the first screen.
    OtherClient() : connection_(xcb_connect(nullptr, nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    // Closing the connection makes the server drop the grabs and windows this client still holds.
    ~OtherClient() { xcb_disconnect(connection_); }

    // Returns the first keycode that carries the keysym in any column, or 0 when none does; valid
    // keycodes start at 8. The column is lost, so a keysym that needs Shift gives the bare key and
    // the caller must hold Shift itself.
    xcb_keycode_t keycode(xcb_keysym_t keysym) const {
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        // Both ends count: keycodes 8 to 255 make 248.
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
            connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, count), nullptr);
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
        xcb_keycode_t found = 0;
        // The reply is one flat array with keysyms_per_keycode entries for each keycode. With 7
        // per keycode and a lowest keycode of 8, index 16 gives 8 + 16 / 7 = 10.
        for (int i = 0; i < xcb_get_keyboard_mapping_keysyms_length(mapping) && !found; ++i)
            if (keysyms[i] == keysym)
                found = xcb_keycode_t(setup->min_keycode + i / mapping->keysyms_per_keycode);
        // The keysyms point into this reply, so it can be freed only after the search.
        std::free(mapping);
        return found;
    }
    void key(xcb_keysym_t keysym, bool down) {
        xcb_test_fake_input(connection_, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode(keysym), XCB_CURRENT_TIME,
                            XCB_NONE, 0, 0, 0);
        sync();
    }
    void tap(xcb_keysym_t keysym) {
        key(keysym, true);
        key(keysym, false);
    }
    // The keys, the last one tapped while the ones before are held.
    void chord(std::initializer_list<xcb_keysym_t> keysyms) {
        for (xcb_keysym_t keysym : keysyms)
            key(keysym, true);
        // Releases run backwards, so the modifiers are still down when the last key goes up.
        // Control, Shift, K is released as K, Shift, Control.
        for (auto keysym = std::rbegin(keysyms); keysym != std::rend(keysyms); ++keysym)
            key(*keysym, false);
    }
    // Whether this client could take the grab; it keeps it.
    bool grab(xcb_keysym_t keysym, quint16 state) {
        // The checked request waits for the server's verdict. It is an error when another client
        // already holds this key with the same modifiers. The state must match exactly, so a grab
        // without Caps Lock does not cover the same key with it on.
        xcb_generic_error_t* error =
            xcb_request_check(connection_, xcb_grab_key_checked(connection_, 1, root_, state, keycode(keysym),
                                                                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        std::free(error);
        return !error;
    }
    void ungrab(xcb_keysym_t keysym, quint16 state) {
        // Waiting for the check means the key is free for other clients on return.
        std::free(xcb_request_check(connection_, xcb_ungrab_key_checked(connection_, keycode(keysym), root_, state)));
    }
    quint16 lockState() {
        xcb_query_pointer_reply_t* pointer =
            xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr);
        // Keeps only Caps Lock and Mod2, which usually carries Num Lock, and drops held modifiers
        // and buttons. Shift with Caps Lock, 1 | 2 = 3, gives 2.
        const quint16 state = pointer->mask & (XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2);
        std::free(pointer);
        return state;
    }
    bool serverRepeatsKeys() {
        xcb_get_keyboard_control_reply_t* control =
            xcb_get_keyboard_control_reply(connection_, xcb_get_keyboard_control(connection_), nullptr);
        const bool repeats = control->global_auto_repeat;
        std::free(control);
        return repeats;
    }

    // A window of this other program, mapped at once.
    xcb_window_t mapWindow(QRect rect) {
        // The id is chosen on the client's side, so it can be used before the server has created
        // the window.
        const xcb_window_t window = xcb_generate_id(connection_);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        const uint32_t values[] = {1}; // override-redirect: placed where asked, without a window manager
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, int16_t(rect.x()), int16_t(rect.y()),
                          uint16_t(rect.width()), uint16_t(rect.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(connection_, window);
        sync();
        return window;
    }
    void movePointer(QPoint at) {
        // A detail of 0 makes the motion absolute, so the point is in root window coordinates.
        xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, int16_t(at.x()),
                            int16_t(at.y()), 0);
        sync();
    }
    void button(int number, bool down) {
        xcb_test_fake_input(connection_, down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, xcb_button_t(number),
                            XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        sync();
    }

private:
    // The server handles one client's requests in order, so a reply to this harmless question
    // proves that the earlier ones were carried out.
    void sync() { std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); }

    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
};

} // namespace orvane::testing
