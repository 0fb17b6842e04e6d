#pragma once
// PointerState on the desktop: under X11 the server's own answer (xcb_query_pointer on Qt's
// connection), so presses in other programs' windows count; elsewhere Qt's state, which knows
// only our windows.

#include "platform/PointerState.h"

namespace orvane::platform {

class QtPointerState : public PointerState {
public:
    Sample sample() const override;
};

} // namespace orvane::platform
