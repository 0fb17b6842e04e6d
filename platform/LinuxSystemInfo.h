#pragma once
// The system information of Linux: no macOS version and no settings extension; the distribution
// is read once, at construction, from the first os-release file that can be read.

#include "platform/SystemInfo.h"

#include <QHash>
#include <QStringList>

namespace orvane::platform {

class LinuxSystemInfo : public SystemInfo {
public:
    static inline const QStringList defaultOsReleasePaths = {QStringLiteral("/etc/os-release"),
                                                             QStringLiteral("/usr/lib/os-release")};

    explicit LinuxSystemInfo(const QStringList& osReleasePaths = defaultOsReleasePaths);

    std::optional<QVersionNumber> macOSVersion() const override { return std::nullopt; }
    std::optional<QString> privacySettingsExtensionPath() const override { return std::nullopt; }
    // PRETTY_NAME, else NAME.
    QString distributionName() const override;
    // VERSION_ID.
    QString distributionVersion() const override;

    // The variables of an os-release file: KEY=value lines, values optionally quoted.
    static QHash<QString, QString> parseOsRelease(const QString& text);

private:
    QHash<QString, QString> osRelease_;
};

} // namespace orvane::platform
