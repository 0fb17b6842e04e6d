/*
 * Answers window and capture queries from two fakes, and brings them up to date through refresh()
 * first wherever the answer depends on the windows.
 */
#include "sim/logic/LogicLiveScreen.h"

#include "sim/logic/LogicScreen.h"
#include "sim/logic/SimulatedLogic.h"

namespace orvane::sim::logic {

LogicLiveScreen::LogicLiveScreen(SimulatedLogic& logic, platform::FakeWindowList& list,
                                 platform::FakeScreenCapture& screen)
    : logic_(logic), list_(list), screen_(screen) {}

void LogicLiveScreen::refresh() const {
    // Reactions run before the publishing: a window that one of them opens would otherwise be
    // absent from this read and show up only at the next.
    logic_.runDueReactions();
    LogicScreen::publish(logic_, list_, screen_);
}

QList<QVariantMap> LogicLiveScreen::onScreenWindows() const {
    refresh();
    return list_.onScreenWindows();
}

double LogicLiveScreen::titleBarHeight() const {
    return list_.titleBarHeight();
}

bool LogicLiveScreen::isGranted() const {
    return screen_.isGranted();
}

bool LogicLiveScreen::request() {
    return screen_.request();
}

std::optional<platform::ScreenCapture::WindowImage> LogicLiveScreen::grab(quint32 windowNumber) {
    refresh();
    return screen_.grab(windowNumber);
}

} // namespace orvane::sim::logic
