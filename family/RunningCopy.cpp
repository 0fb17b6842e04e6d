/*
 * Classifies where a running process's bundle lies, or gives nothing without a URL.
 */
#include "family/RunningCopy.h"

namespace orvane::family {

std::optional<AppLocation> RunningCopy::location(const platform::AppPaths& paths) const {
    if (!url)
        return std::nullopt;
    return AppLocation(*url, paths);
}

} // namespace orvane::family
