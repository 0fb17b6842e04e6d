#pragma once
// Screens and pointer from Qt's window system. Without a GUI application (command-line tools,
// logic tests) there are no screens and the pointer is at the origin.

#include "OrvaneCore/services/ScreenProvider.h"

namespace orvane {

class QtScreenProvider : public ScreenProvider {
public:
    QList<ScreenGeometry> screens() const override;
    std::optional<ScreenGeometry> mainScreen() const override;
    QPoint mouseLocation() const override;
};

} // namespace orvane
