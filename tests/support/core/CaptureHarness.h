#pragma once
// An insertion centre's harness and a fake screen of type `Screen`, given the harness's clock
// when it takes one: the first base of a capture test's world (see CaptureWorld).

#include "platform/Clock.h"
#include "tests/support/core/InsertionCenterHarness.h"

#include <type_traits>

namespace orvane::testing {

template <typename Screen> struct CaptureHarness {
    InsertionCenterHarness h;
    Screen screen = [this] {
        if constexpr (std::is_constructible_v<Screen, const platform::Clock&>)
            return Screen(h.clock);
        else
            return Screen();
    }();
};

} // namespace orvane::testing
