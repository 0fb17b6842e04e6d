#pragma once
// The Hub's menu-bar menu as a list of items, built from the model each time it opens: the
// tiles window, one entry per installed member, the settings, the login item, refresh,
// diagnostic, About and Quit. The tray (or, without one, the window's menu button) shows it.

#include "OrvaneHub/HubModel.h"
#include "platform/MenuItem.h"

#include <functional>

namespace orvane::hub {

class MenuBarContent {
public:
    MenuBarContent() = delete;

    struct Actions {
        std::function<void()> openTilesWindow;
        std::function<void()> showAbout;
        std::function<void()> quit;
    };

    static QList<platform::MenuItem> items(HubModel& model, const Actions& actions);
    // "Ouvrir " [+ DAW + " et "] + app [+ " (app absente)"]: what a click on the entry opens.
    static QString itemTitle(const family::MemberStatus& status, bool openDAWOnClick);
};

} // namespace orvane::hub
