#pragma once
// A PointerState whose sample a test sets.

#include "platform/PointerState.h"

namespace orvane::platform {

class FakePointerState : public PointerState {
public:
    Sample sample() const override { return current; }

    Sample current;
};

} // namespace orvane::platform
