#pragma once
// What the simulated Logic's windows show now, read from its pieces at their elements' frames: the
// main window with its headers, strips, Mixer and Browser, then the menus, the question and the
// windows beside it. Its callers hold the context's lock.

#include "sim/logic/LogicProject.h"
#include "sim/logic/LogicScene.h"

#include <QList>

#include <functional>

namespace orvane::sim::logic {

class LogicContext;
class LogicDialogs;
class LogicInput;
class LogicMenuBar;
class LogicTree;
class LogicExtraWindows;

class LogicView {
public:
    // `shownHeaders` gives the track headers shown, top to bottom; `appendSlotMenus` draws the
    // slot menus open.
    struct Parts {
        const LogicContext& context;
        const LogicTree& tree;
        const LogicProject& project;
        const LogicInput& input;
        const LogicMenuBar& menuBar;
        const LogicDialogs& dialogs;
        const LogicExtraWindows& windows;
        std::function<QList<int>()> shownHeaders;
        std::function<void(LogicScene& scene)> appendSlotMenus;
    };

    explicit LogicView(Parts parts);

    LogicScene scene() const;

    LogicView(const LogicView&) = delete;
    LogicView& operator=(const LogicView&) = delete;

private:
    // The strip drawn as its element shows it.
    LogicScene::Strip drawnStrip(const QString& handle, const LogicProject::Track* track) const;

    Parts parts_;
};

} // namespace orvane::sim::logic
