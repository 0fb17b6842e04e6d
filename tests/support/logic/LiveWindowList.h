#pragma once
// The simulated Logic's windows as they are at each read of the window list: each read publishes
// them first to the fake list and screen the capture reads, so that a window Logic opens or closes
// shows at once, as on a window server.

#include "platform/WindowList.h"
#include "platform/fakes/FakeScreenCapture.h"
#include "platform/fakes/FakeWindowList.h"
#include "sim/logic/LogicScreen.h"
#include "sim/logic/SimulatedLogic.h"

namespace orvane::logic::testing {

class LiveWindowList : public platform::WindowList {
public:
    LiveWindowList(const sim::logic::SimulatedLogic& logic, platform::FakeWindowList& list,
                   platform::FakeScreenCapture& screen)
        : logic_(logic), list_(list), screen_(screen) {}

    QList<QVariantMap> onScreenWindows() const override {
        sim::logic::LogicScreen::publish(logic_, list_, screen_);
        return list_.onScreenWindows();
    }
    double titleBarHeight() const override { return list_.titleBarHeight(); }

private:
    const sim::logic::SimulatedLogic& logic_;
    platform::FakeWindowList& list_;
    platform::FakeScreenCapture& screen_;
};

} // namespace orvane::logic::testing
