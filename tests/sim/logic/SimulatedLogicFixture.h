#pragma once
// The simulated Logic in process on a virtual clock, as its tests work it: an element pressed by
// its handle, and time let pass with the reactions then due.

#include "platform/ax/Application.h"
#include "platform/ax/Node.h"
#include "platform/fakes/VirtualClock.h"
#include "sim/logic/SimulatedLogic.h"

#include <memory>
#include <utility>

namespace orvane::sim::logic::testing {

class SimulatedLogicFixture {
public:
    static constexpr qint32 pid = 4321;

    explicit SimulatedLogicFixture(LogicProject project = LogicProject::demo())
        : logic(std::move(project), pid, clock), app(logic.application()) {}

    // InvalidUIElement when no element has that handle (or it is hidden). On the fixture's Logic, or
    // on another built on its clock.
    static platform::ax::Error press(const SimulatedLogic& on, const QString& handle,
                                     const QString& action = QStringLiteral("AXPress")) {
        const auto node = on.node(handle);
        return node ? on.application()->performAction(*node, action, {}) : platform::ax::Error::InvalidUIElement;
    }
    platform::ax::Error press(const QString& handle, const QString& action = QStringLiteral("AXPress")) const {
        return press(logic, handle, action);
    }
    void wait(SimulatedLogic& on, platform::Clock::Duration duration) {
        clock.sleep(duration);
        on.runDueReactions();
    }
    void wait(platform::Clock::Duration duration) { wait(logic, duration); }

    platform::VirtualClock clock;
    SimulatedLogic logic;
    std::shared_ptr<platform::ax::Application> app;
};

} // namespace orvane::sim::logic::testing
