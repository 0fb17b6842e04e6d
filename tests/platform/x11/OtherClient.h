#pragma once
// Another X client for the tests against a real X server (Xvfb): it plays the user through
// XTest, another application through its key grabs, and a window of its own that takes the
// keyboard.

#include <QtGlobal>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace orvane::platform::x11test {

inline constexpr xcb_keysym_t controlKeysym = 0xffe3;
inline constexpr xcb_keysym_t altKeysym = 0xffe9;
inline constexpr xcb_keysym_t numLockKeysym = 0xff7f;
inline constexpr xcb_keysym_t capsLockKeysym = 0xffe5;
inline constexpr xcb_keysym_t keypad5Keysym = 0xffb5;
inline constexpr xcb_keysym_t spaceKeysym = 0x20;

// Another X client: it plays the user through XTest and another application through its grabs.
class OtherClient {
public:
    OtherClient() : connection_(xcb_connect(nullptr, nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    ~OtherClient() { xcb_disconnect(connection_); }

    xcb_keycode_t keycode(xcb_keysym_t keysym) const {
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
            connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, count), nullptr);
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
        xcb_keycode_t found = 0;
        for (int i = 0; i < xcb_get_keyboard_mapping_keysyms_length(mapping) && !found; ++i)
            if (keysyms[i] == keysym)
                found = xcb_keycode_t(setup->min_keycode + i / mapping->keysyms_per_keycode);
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
        for (auto keysym = std::rbegin(keysyms); keysym != std::rend(keysyms); ++keysym)
            key(*keysym, false);
    }
    // Whether this client could take the grab; it keeps it.
    bool grab(xcb_keysym_t keysym, quint16 state) {
        xcb_generic_error_t* error =
            xcb_request_check(connection_, xcb_grab_key_checked(connection_, 1, root_, state, keycode(keysym),
                                                                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        std::free(error);
        return !error;
    }
    void ungrab(xcb_keysym_t keysym, quint16 state) {
        std::free(xcb_request_check(connection_, xcb_ungrab_key_checked(connection_, keycode(keysym), root_, state)));
    }
    // The first keycode that carries no keysym.
    xcb_keycode_t unusedKeycode() const {
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
            connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, count), nullptr);
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
        const int perKeycode = mapping->keysyms_per_keycode;
        xcb_keycode_t found = 0;
        for (int keycode = 0; keycode < count && !found; ++keycode) {
            bool empty = true;
            for (int column = 0; column < perKeycode; ++column)
                empty = empty && keysyms[keycode * perKeycode + column] == 0;
            if (empty)
                found = xcb_keycode_t(setup->min_keycode + keycode);
        }
        std::free(mapping);
        return found;
    }
    // Gives `keycode` this one keysym (0 for none), as a change of keyboard layout does.
    void mapKey(xcb_keycode_t keycode, xcb_keysym_t keysym) {
        xcb_change_keyboard_mapping(connection_, 1, keycode, 1, &keysym);
        sync();
    }
    quint16 lockState() {
        xcb_query_pointer_reply_t* pointer =
            xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr);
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

    // Maps a small window of this client and gives it the keyboard, as an application the user
    // switches to would.
    void takeKeyboard() {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, root_, 0, 0, 50, 50, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window(connection_, window_);
        xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, window_, XCB_CURRENT_TIME);
        sync();
    }

    // Maps a window of this client without giving it the keyboard.
    void mapWindow(int x, int y, int side) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        const xcb_window_t window = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, int16_t(x), int16_t(y), uint16_t(side),
                          uint16_t(side), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window(connection_, window);
        sync();
    }
    // The pointer moved to a global point, and a button pressed or released there.
    void movePointer(int x, int y) {
        xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, int16_t(x), int16_t(y), 0);
        sync();
    }
    void button(int number, bool down) {
        xcb_test_fake_input(connection_, down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, xcb_button_t(number),
                            XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        sync();
    }

private:
    void sync() { std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); }

    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
    xcb_window_t window_ = 0;
};

} // namespace orvane::platform::x11test
