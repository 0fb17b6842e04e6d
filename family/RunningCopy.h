#pragma once
// One running process of a family application, as the family scanner found it.

#include "family/AppLocation.h"

#include <QString>
#include <QUrl>
#include <optional>

namespace orvane::family {

struct RunningCopy {
    qint32 pid = 0;
    QString bundleIdentifier;
    std::optional<QUrl> url; // the bundle, standardized; none when the system reports none

    std::optional<AppLocation> location(const platform::AppPaths& paths = platform::AppPaths::shared()) const;

    bool operator==(const RunningCopy&) const = default;
};

} // namespace orvane::family
