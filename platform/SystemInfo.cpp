/*
 * Builds the system's one-line description from the distribution's name and version, and supplies
 * the shared instance, a LinuxSystemInfo unless a Scope has installed another.
 */
#include "platform/SystemInfo.h"

#include "platform/LinuxSystemInfo.h"
#include "platform/SharedInstance.h"

namespace orvane::platform {

QString SystemInfo::description() const {
    // "Debian GNU/Linux" with version "12" gives "Debian GNU/Linux 12"; a version without a name
    // stands alone.
    QString text = distributionName();
    const QString version = distributionVersion();
    // A pretty name usually carries its version already ("Debian GNU/Linux 12 (bookworm)").
    if (!version.isEmpty() && !text.contains(version))
        text = text.isEmpty() ? version : text + QLatin1Char(' ') + version;
    return text.isEmpty() ? QStringLiteral("?") : text;
}

SystemInfo& SystemInfo::shared() {
    return SharedInstance<SystemInfo>::get();
}

std::unique_ptr<SystemInfo> SystemInfo::makeShared() {
    return std::make_unique<LinuxSystemInfo>();
}

} // namespace orvane::platform
