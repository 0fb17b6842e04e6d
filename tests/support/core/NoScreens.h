#pragma once
// A screen provider without screens, for tests whose toasts are never drawn.

#include "OrvaneCore/services/ScreenProvider.h"

namespace orvane::testing {

class NoScreens : public ScreenProvider {
public:
    QList<ScreenGeometry> screens() const override { return {}; }
    std::optional<ScreenGeometry> mainScreen() const override { return std::nullopt; }
    QPoint mouseLocation() const override { return {}; }
};

} // namespace orvane::testing
