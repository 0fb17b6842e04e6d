#pragma once
// What a scan reads of an Audio Unit bundle's Info.plist, taken out of the parsed dictionary
// once: the bundle's names and versions and its "AudioComponents" entries. Small and flat, so
// that thousands of them are kept, shared and dropped cheaply on the scan's thread.

#include "platform/ComponentRegistry.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>
#include <vector>

namespace orvane::platform {

struct ComponentBundle {
    // One dictionary of "AudioComponents": its values as the list holds them (an invalid
    // QVariant when missing), the name only when it is a string, and the three codes as the
    // registry reads them (four characters of Mac OS Roman, or a number of 32 bits), none unless
    // all three read.
    struct Component {
        QVariant type;
        QVariant subtype;
        QVariant manufacturer;
        QVariant version;
        QVariant tags;
        std::optional<QString> name;
        std::optional<ComponentRegistry::Description> description;

        bool operator==(const Component&) const = default;
    };

    // The string values of these keys, none when missing or not a string.
    std::optional<QString> name;         // CFBundleName
    std::optional<QString> identifier;   // CFBundleIdentifier
    std::optional<QString> shortVersion; // CFBundleShortVersionString
    std::optional<QString> version;      // CFBundleVersion
    // Whether "AudioComponents" is a list, and its dictionaries in order (other entries left out).
    bool hasComponentList = false;
    std::vector<Component> components;
    // Whether that list is non-empty and holds dictionaries only.
    bool componentsOnly = false;

    static ComponentBundle of(const QVariantMap& info);

    bool operator==(const ComponentBundle&) const = default;
};

} // namespace orvane::platform
