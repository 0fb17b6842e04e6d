/*
 * Chooses the setting's French name by macOS major version: 26 and below give the first name, 27
 * and above the second, both with the same single anchor.
 */
#include "OrvaneCore/insertion/AccessibilitySettingsLocation.h"

#include "OrvaneCore/insertion/AccessibilityPermission.h"

namespace orvane {

AccessibilitySettingsLocation AccessibilitySettingsLocation::forMajorVersion(int majorVersion) {
    const QStringList anchors = {QStringLiteral("Privacy_Accessibility")};
    if (majorVersion <= 26)
        return {QString::fromUtf8("Accessibilité"), anchors};
    return {QString::fromUtf8("Contrôle de l'appareil et accès aux données"), anchors};
}

AccessibilitySettingsLocation AccessibilitySettingsLocation::current() {
    return AccessibilityPermission::shared().settingsLocation();
}

} // namespace orvane
