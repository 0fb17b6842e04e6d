#pragma once
// The screens and the mouse pointer, for windows placed where the user is looking (toasts).
// QtScreenProvider answers from the window system; tests give screens of their own.

#include "OrvaneCore/services/ScreenGeometry.h"

#include <QList>
#include <QPoint>
#include <memory>
#include <optional>

namespace orvane {

class ScreenProvider {
public:
    virtual ~ScreenProvider() = default;

    // In the system's order.
    virtual QList<ScreenGeometry> screens() const = 0;
    // The screen of the focused window, else the primary screen; none without screens.
    virtual std::optional<ScreenGeometry> mainScreen() const = 0;
    virtual QPoint mouseLocation() const = 0;

    static ScreenProvider& shared();
    static std::unique_ptr<ScreenProvider> makeShared();
};

} // namespace orvane
