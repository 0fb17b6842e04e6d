#pragma once
// Where System Settings shows the Accessibility permission on one macOS version: the setting's
// French name, quoted by every message about the permission, and the pane's anchors in order of
// preference (`AccessibilityPermission::SettingsLocation`).

#include <QString>
#include <QStringList>

namespace orvane {

struct AccessibilitySettingsLocation {
    QString name{};
    QStringList anchors{};

    static AccessibilitySettingsLocation forMajorVersion(int majorVersion);
    // The running system's, as AccessibilityPermission::shared() decided it.
    static AccessibilitySettingsLocation current();

    bool operator==(const AccessibilitySettingsLocation&) const = default;
};

} // namespace orvane
