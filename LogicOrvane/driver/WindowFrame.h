#pragma once
// A window of Logic the driver works in, with its frame as read when it was chosen.

#include "OrvaneCore/insertion/AXNode.h"

#include <QRectF>

namespace orvane::logic {

struct WindowFrame {
    AXNode window;
    QRectF frame;

    bool operator==(const WindowFrame&) const = default;
};

} // namespace orvane::logic
