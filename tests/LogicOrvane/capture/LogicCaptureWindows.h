#pragma once
// The window finder of a Logic capture test with what it is assembled from: a window list of the
// test's own, the photographs and the screen-recording permission on the test's screen, and
// finders on them for the Logic process the test names.

#include "LogicOrvane/capture/LogicWindowFinder.h"
#include "OrvaneCore/capture/ScreenCapture.h"
#include "OrvaneCore/capture/ScreenCapturePermission.h"
#include "platform/fakes/FakeWindowList.h"

#include <optional>
#include <utility>

namespace orvane::logic::testing {

struct LogicCaptureWindows {
    LogicCaptureWindows(platform::ScreenCapture& screen, platform::Workspace& workspace,
                        platform::ax::Accessibility& accessibility, platform::Clock& clock, platform::MainQueue& queue)
        : list(clock), photographs(screen), permission(screen, workspace), accessibility_(accessibility), clock_(clock),
          queue_(queue) {}

    // A process that always answers `pid` (none for no Logic).
    static LogicWindowFinder::LogicProcess process(std::optional<qint64> pid) {
        return [pid] { return pid; };
    }

    // Reading `windows` (the list unless given), waiting on `clock` (the test's unless given).
    LogicWindowFinder windowFinder(LogicWindowFinder::LogicProcess logic, const platform::WindowList& windows,
                                   platform::Clock& clock) {
        return {windows, std::move(logic), accessibility_, photographs, permission, clock, queue_};
    }
    LogicWindowFinder windowFinder(LogicWindowFinder::LogicProcess logic, const platform::WindowList& windows) {
        return windowFinder(std::move(logic), windows, clock_);
    }
    LogicWindowFinder windowFinder(LogicWindowFinder::LogicProcess logic) {
        return windowFinder(std::move(logic), list);
    }

    platform::FakeWindowList list;
    ScreenCapture photographs;
    ScreenCapturePermission permission;

private:
    platform::ax::Accessibility& accessibility_;
    platform::Clock& clock_;
    platform::MainQueue& queue_;
};

} // namespace orvane::logic::testing
