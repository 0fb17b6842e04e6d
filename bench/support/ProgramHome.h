#pragma once
// The program's edition, its DAW driver and a home of its own in a temporary folder, for the
// window benchmarks. A base installed before the picture store is made: it reads its folder from them.

#include "OrvaneCore/model/Orvane.h"
#include "bench/support/CaptureServices.h"
#include "bench/support/TemporaryAppPaths.h"

#include <memory>

namespace orvane::bench {

struct ProgramHome {
    std::shared_ptr<DAWDriver> driver = CaptureServices::capturingDriver();
    Orvane::ConfigurationScope configuration{QStringLiteral("LogicOrvane"), driver};
    TemporaryAppPaths temporary;
};

} // namespace orvane::bench
