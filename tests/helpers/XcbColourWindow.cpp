// A window of another process for the screen-capture and window-list tests: maps a window of one
// colour on the display of $DISPLAY with raw xcb, prints its number, then acts on the lines of its
// input ("unmap", "map", "raise"), answering each once done ("unmapped", "mapped", "raised").
// Usage: orvane_xcb_colour_window <width> <height> <rrggbb> [option...]
//   --at <x> <y>             where (10, 20 by default)
//   --title <text>           _NET_WM_NAME
//   --wm-name <text>         WM_NAME only, written in Latin-1
//   --long-title <n>         a title of "a" and then "é" up to n bytes
//   --opacity <0..1>         _NET_WM_WINDOW_OPACITY
//   --type <desktop|dock|utility|notification>  _NET_WM_WINDOW_TYPE
//   --override-redirect      a pop-up no window manager handles
//   --framed                 inside a frame 24 pixels higher, as a window manager reparents it
//                            (WM_STATE on the window, the opacity on the frame, as managers copy it)

#include <xcb/xcb.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

// A round trip: every request sent before it has been carried out when it returns.
void sync(xcb_connection_t* c) {
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

xcb_atom_t atom(xcb_connection_t* c, const std::string& name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.c_str()), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

void setText(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type, const std::string& text) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, name, type, 8, uint32_t(text.size()), text.data());
}

// Latin-1 of a UTF-8 text whose characters all have one.
std::string latin1(const std::string& utf8) {
    std::string text;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if ((byte & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            text += char(((byte & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
        } else {
            text += char(byte);
        }
    }
    return text;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4)
        return 2;
    const auto width = static_cast<uint16_t>(std::atoi(argv[1]));
    const auto height = static_cast<uint16_t>(std::atoi(argv[2]));
    const auto colour = static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 16));

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 3;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    int16_t x = 10;
    int16_t y = 20;
    uint32_t overrideRedirect = 0;
    bool framed = false;
    for (int i = 4; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--at" && i + 2 < argc) {
            x = static_cast<int16_t>(std::atoi(argv[i + 1]));
            y = static_cast<int16_t>(std::atoi(argv[i + 2]));
            i += 2;
        } else if (option == "--override-redirect") {
            overrideRedirect = 1;
        } else if (option == "--framed") {
            framed = true;
        }
    }
    // The window the root holds: the frame, or the window itself.
    xcb_window_t topLevel = window;
    constexpr uint16_t titleBar = 24;
    if (framed) {
        topLevel = xcb_generate_id(c);
        const uint32_t grey[] = {0x808080, overrideRedirect};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, topLevel, screen->root, x, y, width, uint16_t(height + titleBar), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, grey);
    }
    // The background pixel of a 24-bit true-colour screen is 0xRRGGBB; the server paints it.
    const uint32_t values[] = {colour, overrideRedirect};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, topLevel == window ? screen->root : topLevel,
                      topLevel == window ? x : int16_t(0), topLevel == window ? y : int16_t(titleBar), width, height, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT,
                      values);
    if (framed) {
        const xcb_atom_t state = atom(c, "WM_STATE");
        const uint32_t normal[] = {1, XCB_WINDOW_NONE};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, state, state, 32, 2, normal);
        xcb_map_window(c, window);
    }
    const uint32_t pid = uint32_t(getpid());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
    for (int i = 4; i + 1 < argc; ++i) {
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        if (option == "--title") {
            setText(c, window, atom(c, "_NET_WM_NAME"), atom(c, "UTF8_STRING"), value);
        } else if (option == "--wm-name") {
            setText(c, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, latin1(value));
        } else if (option == "--long-title") {
            std::string title = "a";
            while (title.size() < std::stoul(value))
                title += "\xc3\xa9";
            setText(c, window, atom(c, "_NET_WM_NAME"), atom(c, "UTF8_STRING"), title);
        } else if (option == "--opacity") {
            const auto opacity = static_cast<uint32_t>(std::lround(std::atof(value.c_str()) * 4294967295.0));
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, topLevel, atom(c, "_NET_WM_WINDOW_OPACITY"),
                                XCB_ATOM_CARDINAL, 32, 1, &opacity);
        } else if (option == "--type") {
            std::string upper;
            for (const char letter : value)
                upper += char(std::toupper(letter));
            const xcb_atom_t type = atom(c, "_NET_WM_WINDOW_TYPE_" + upper);
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom(c, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1,
                                &type);
        } else {
            continue;
        }
        ++i;
    }
    xcb_map_window(c, topLevel);
    sync(c);
    std::cout << window << std::endl;

    std::string line;
    while (std::getline(std::cin, line)) {
        if (line == "unmap") {
            xcb_unmap_window(c, topLevel);
            sync(c);
            std::cout << "unmapped" << std::endl;
        } else if (line == "map") {
            xcb_map_window(c, topLevel);
            sync(c);
            std::cout << "mapped" << std::endl;
        } else if (line == "raise") {
            const uint32_t above = XCB_STACK_MODE_ABOVE;
            xcb_configure_window(c, topLevel, XCB_CONFIG_WINDOW_STACK_MODE, &above);
            sync(c);
            std::cout << "raised" << std::endl;
        }
    }
    xcb_disconnect(c);
    return 0;
}
