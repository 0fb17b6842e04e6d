#pragma once
// System information for tests: every answer is a field the test sets.

#include "platform/SystemInfo.h"

namespace orvane::platform {

class FakeSystemInfo : public SystemInfo {
public:
    std::optional<QVersionNumber> macOSVersion() const override { return macOS; }
    std::optional<QString> privacySettingsExtensionPath() const override { return settingsExtension; }
    QString distributionName() const override { return name; }
    QString distributionVersion() const override { return version; }

    std::optional<QVersionNumber> macOS;
    std::optional<QString> settingsExtension;
    QString name;
    QString version;
};

} // namespace orvane::platform
