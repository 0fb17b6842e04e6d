#pragma once
// An X server of the test's own for the simulated Logic's program, seen as the programs see a
// screen: its X11 window list and its Linux screen capture. A program started while this lives
// shows there (DISPLAY and the xcb platform are set for it, and put back after).

#include "platform/LinuxScreenCapture.h"
#include "platform/X11WindowList.h"
#include "tests/platform/XvfbServer.h"

#include <QByteArray>
#include <QSize>

#include <optional>

namespace orvane::logic::testing {

class LogicOnScreen {
public:
    LogicOnScreen() {
        if (xvfb.display().isEmpty())
            return;
        previousDisplay_ = qgetenv("DISPLAY");
        previousPlatform_ = qgetenv("QT_QPA_PLATFORM");
        qputenv("DISPLAY", xvfb.display().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
        windows.emplace(xvfb.display());
        grabber.emplace(xvfb.display());
    }
    ~LogicOnScreen() {
        if (!available())
            return;
        qputenv("DISPLAY", previousDisplay_);
        qputenv("QT_QPA_PLATFORM", previousPlatform_);
    }
    LogicOnScreen(const LogicOnScreen&) = delete;
    LogicOnScreen& operator=(const LogicOnScreen&) = delete;

    // False when Xvfb is missing (scripts/setup.sh installs it).
    bool available() const { return windows.has_value(); }

    platform::XvfbServer xvfb{QSize(2560, 1440)};
    std::optional<platform::X11WindowList> windows;
    std::optional<platform::LinuxScreenCapture> grabber;

private:
    QByteArray previousDisplay_;
    QByteArray previousPlatform_;
};

} // namespace orvane::logic::testing
