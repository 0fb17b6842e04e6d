// A window of another process for the screen-capture tests: maps a window of one colour on the
// display of $DISPLAY with raw xcb, prints its number, and unmaps it when told "unmap" on its
// input. Usage: orvane_xcb_colour_window <width> <height> <rrggbb>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace {

// A round trip: every request sent before it has been carried out when it returns.
void sync(xcb_connection_t* c) {
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4)
        return 2;
    const auto width = static_cast<uint16_t>(std::atoi(argv[1]));
    const auto height = static_cast<uint16_t>(std::atoi(argv[2]));
    const auto colour = static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 16));

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 3;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    // The background pixel of a 24-bit true-colour screen is 0xRRGGBB; the server paints it.
    const uint32_t values[] = {colour, 1};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 10, 20, width, height, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT,
                      values);
    xcb_map_window(c, window);
    sync(c);
    std::cout << window << std::endl;

    std::string line;
    while (std::getline(std::cin, line)) {
        if (line == "unmap") {
            xcb_unmap_window(c, window);
            sync(c);
            std::cout << "unmapped" << std::endl;
        }
    }
    xcb_disconnect(c);
    return 0;
}
