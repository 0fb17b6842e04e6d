#pragma once
// The program's application support in a temporary folder, installed as the shared paths while
// it lives, for benchmarks whose stores read their folders when they are made.

#include "platform/AppPaths.h"
#include "platform/SharedInstance.h"

#include <QTemporaryDir>

namespace orvane::bench {

struct TemporaryAppPaths {
    QTemporaryDir dir;
    platform::AppPaths paths = [this] {
        platform::AppPaths inside;
        inside.applicationSupport = dir.filePath("data");
        return inside;
    }();
    platform::SharedInstance<platform::AppPaths>::Scope scope{paths};
};

} // namespace orvane::bench
