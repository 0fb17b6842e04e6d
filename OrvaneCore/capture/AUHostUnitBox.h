#pragma once
// Carries an out-of-process unit into work on another thread, so that the unit stays alive until
// that work is done; the unit and its owner go together when the box goes.

#include "platform/AudioUnitHosting.h"

#include <memory>

namespace orvane {

struct AUHostUnitBox {
    std::shared_ptr<platform::AudioUnitHosting::Unit> unit;
    std::shared_ptr<void> owner; // what wraps the unit, when anything does
};

} // namespace orvane
