#pragma once
// The simulated Logic's windows as the window finder reads them: published on the test's fake
// window list and screen at each read, so a plug-in window Logic opens or closes is seen at once.

#include "platform/WindowList.h"
#include "platform/fakes/FakeScreenCapture.h"
#include "platform/fakes/FakeWindowList.h"
#include "sim/logic/LogicScreen.h"
#include "sim/logic/SimulatedLogic.h"

namespace orvane::logic::testing {

class SimulatedLogicWindowList : public platform::WindowList {
public:
    SimulatedLogicWindowList(const sim::logic::SimulatedLogic& logic, platform::FakeWindowList& list,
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
