#pragma once
// The simulated Logic's windows on a test's fake screen as they are at each look: every read of
// the window list and every photograph first lets Logic do what has fallen due on its clock (a
// plug-in window opening after its delay, a view done loading), then publishes its windows as
// they now are. So a capture's waits, which only move a virtual clock and read the list, see a
// window open at its moment and photograph it as it then stands. The permission is the fake
// screen's.

#include "platform/ScreenCapture.h"
#include "platform/WindowList.h"
#include "platform/fakes/FakeScreenCapture.h"
#include "platform/fakes/FakeWindowList.h"

namespace orvane::sim::logic {

class SimulatedLogic;

class LogicLiveScreen : public platform::WindowList, public platform::ScreenCapture {
public:
    LogicLiveScreen(SimulatedLogic& logic, platform::FakeWindowList& list, platform::FakeScreenCapture& screen);

    QList<QVariantMap> onScreenWindows() const override;
    double titleBarHeight() const override;
    bool isGranted() const override;
    bool request() override;
    std::optional<WindowImage> grab(quint32 windowNumber) override;

private:
    void refresh() const;

    SimulatedLogic& logic_;
    platform::FakeWindowList& list_;
    platform::FakeScreenCapture& screen_;
};

} // namespace orvane::sim::logic
