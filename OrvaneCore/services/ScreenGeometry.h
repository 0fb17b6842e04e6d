#pragma once
// One screen as toasts see it: its whole frame and the part left free of panels and docks,
// both in global coordinates with y downwards (Qt's orientation, not AppKit's).

#include <QRect>

namespace orvane {

struct ScreenGeometry {
    QRect frame;
    QRect visibleFrame;

    bool operator==(const ScreenGeometry&) const = default;
};

} // namespace orvane
