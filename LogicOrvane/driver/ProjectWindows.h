#pragma once
// The project's windows for the work at hand: the window an operation works in (kept until the
// operation ends), its selected strip, the main window made sure of, and the Browser closed while
// the session works.

#include "LogicOrvane/driver/BrowserClosing.h"
#include "LogicOrvane/driver/BrowserPanelState.h"
#include "LogicOrvane/driver/InterfaceLanguage.h"
#include "LogicOrvane/driver/LogicContext.h"
#include "LogicOrvane/driver/LogicLabel.h"
#include "LogicOrvane/driver/StripFinder.h"
#include "LogicOrvane/driver/TrackList.h"
#include "LogicOrvane/driver/WindowFrame.h"

#include <QString>
#include <functional>
#include <optional>

namespace orvane::logic {

class ProjectWindows {
public:
    // What the session does for the windows: a command of the menu bar pressed (none once
    // pressed, else why not), and the Browser panel read and opened or closed.
    struct Commands {
        std::function<std::optional<QString>(LogicLabel menu, LogicLabel item)> pressMenuBarItem;
        std::function<BrowserPanelState()> browserPanelState;
        std::function<bool(bool open)> setBrowserOpen;
    };

    ProjectWindows(const LogicContext& context, InterfaceLanguage& labels, TrackList& trackList, StripFinder& strips,
                   Commands commands);

    // The window of an insertion (the capture's project window when capturing, else the window
    // in front), kept as insertionWindow; throws noMainWindow without one or its frame.
    WindowFrame findInsertionWindow(bool capturing);
    // The window's selected strip; throws noStripSelected, with the lookup's where text, without one.
    AXNode safeStrip(const WindowFrame& window);
    // The main window open, raised and main, reopened through Window › Open Main Window when
    // closed; throws mainWindowUnavailable.
    WindowFrame ensureMainWindow(const QString& purpose);
    // Closes an open Browser for the work named by `purpose`; the caller reopens it afterwards.
    BrowserClosing closeBrowserWhileWorking(const QString& purpose);

    // The window the work at hand runs in, once found; none between operations.
    const std::optional<AXNode>& insertionWindow() const { return insertionWindow_; }
    // The work goes on in `window` (a stack's strip-clean-up continued in the main window).
    void workIn(const AXNode& window) { insertionWindow_ = window; }
    // The operation is over, however it ended.
    void finishWork() { insertionWindow_.reset(); }

private:
    const LogicContext& context_;
    InterfaceLanguage& labels_;
    TrackList& trackList_;
    StripFinder& strips_;
    const Commands commands_;
    std::optional<AXNode> insertionWindow_;
};

} // namespace orvane::logic
