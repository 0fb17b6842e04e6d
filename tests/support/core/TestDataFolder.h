#pragma once
// A data folder of the test's own, made the program's paths for the test's life: Application
// Support, the Desktop and the home in "data" (made), the system root in "root".

#include "platform/AppPaths.h"
#include "platform/SharedInstance.h"

#include <QDir>
#include <QTemporaryDir>

namespace orvane::testing {

struct TestDataFolder {
    QTemporaryDir folder;
    platform::AppPaths paths = [this] {
        const QString data = folder.filePath("data");
        QDir().mkpath(data);
        return platform::AppPaths{data, data, folder.filePath("root"), data};
    }();
    platform::SharedInstance<platform::AppPaths>::Scope pathsScope{paths};
};

} // namespace orvane::testing
