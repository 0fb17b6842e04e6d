#pragma once
// What a capture test in process derives from: an insertion centre's harness, a fake screen of
// type `Screen`, and the capture service world on the two and the harness's workspace.

#include "platform/fakes/FakeScreenCapture.h"
#include "tests/support/core/CaptureHarness.h"
#include "tests/support/core/CaptureServiceWorld.h"

namespace orvane::testing {

template <typename Screen = platform::FakeScreenCapture>
struct CaptureWorld : CaptureHarness<Screen>, CaptureServiceWorld {
    CaptureWorld() : CaptureServiceWorld(this->h, this->screen, this->h.workspace) {}
};

} // namespace orvane::testing
