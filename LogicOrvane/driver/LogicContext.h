#pragma once
// What every part of a Logic session works with: Logic's application element, the clock, the
// session's journal routine and the user defaults. The session owns them; its parts keep this
// for the session's life.

#include "OrvaneCore/insertion/AXNode.h"
#include "OrvaneCore/model/DAWSession.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"

namespace orvane::logic {

struct LogicContext {
    const AXNode& app;
    platform::Clock& clock;
    const DAWSession::Log& log;
    platform::UserDefaults& defaults;
};

} // namespace orvane::logic
