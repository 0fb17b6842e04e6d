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

    // InvalidUIElement when no element has that handle (or it is hidden).
    platform::ax::Error press(const QString& handle, const QString& action = QStringLiteral("AXPress")) const {
        const auto node = logic.node(handle);
        return node ? app->performAction(*node, action, {}) : platform::ax::Error::InvalidUIElement;
    }
    void wait(platform::Clock::Duration duration) {
        clock.sleep(duration);
        logic.runDueReactions();
    }

    platform::VirtualClock clock;
    SimulatedLogic logic;
    std::shared_ptr<platform::ax::Application> app;
};

} // namespace orvane::sim::logic::testing
