#pragma once
// Where the demos and the end-to-end tests put things, for both simulated DAWs: one Xvfb screen,
// the DAW's main window at the right, the edition's windows at the left.

#include <QRect>
#include <QSize>

namespace orvane::sim {

struct ScreenLayout {
    static constexpr QSize screen{2560, 1440};
    static constexpr QRect dawMainWindow{1060, 0, 1500, 1000};
    // The edition's windows stay left of the DAW's.
    static constexpr QRect editionArea{0, 0, 1060, 1440};
};

} // namespace orvane::sim
