#pragma once
// The OrvaneHub program: one instance per user, the dark look, the tiles window, and the
// menu-bar extra as a tray icon in the panel's colour (without a tray at the start, the same menu
// in the window, and the tray icon once a tray comes). A launch at login shows no window. SIGTERM
// and "quit" end it in order; closing the window does not.

#include <QString>

namespace orvane::hub {

class OrvaneHubApp {
public:
    OrvaneHubApp() = delete;

    static int run(int& argc, char** argv);

    // Set to a folder, the program writes tiles.png there once it is shown, then quits.
    static inline const char* const shotsVariable = "ORVANE_SHOTS_DIR";
};

} // namespace orvane::hub
