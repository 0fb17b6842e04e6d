#pragma once
// Finds the Audio Units installed in the Components folders and makes their `AudioPlugin`
// records: one per component a bundle's Info.plist describes, or one per old bundle that
// describes none, completed from the registry. Reports nothing and never fails: what cannot be
// read gives no plug-in. Runs on any thread; the library scans with the default folders.

#include "OrvaneCore/library/RegisteredComponents.h"
#include "OrvaneCore/model/AudioPlugin.h"
#include "OrvaneCore/model/PluginLocation.h"
#include "platform/AppPaths.h"
#include "platform/ComponentBundle.h"

#include <QString>
#include <QStringView>
#include <QUrl>
#include <QVariant>
#include <optional>
#include <vector>

namespace orvane {

struct PluginScanner {
    struct Directory {
        QUrl url;
        PluginLocation location; // given to every plug-in found in the folder

        bool operator==(const Directory&) const = default;
    };

    struct SplitName {
        QString manufacturer;
        QString name;

        bool operator==(const SplitName&) const = default;
    };

    // In scan order.
    std::vector<Directory> directories;

    // The folders given, unchanged; without them, the default folders of AppPaths::shared().
    explicit PluginScanner(std::optional<std::vector<Directory>> directories = std::nullopt);
    // The system's Components folder (system), then the user's (user).
    static std::vector<Directory> defaultDirectories(const platform::AppPaths& paths);

    // Every plug-in of the folders, sorted by name (localized standard order, stable, so the
    // system folder's come first among equal names). Takes a fresh snapshot of the shared
    // registry each time.
    std::vector<AudioPlugin> scan() const;
    // The same with a snapshot of `registry`, taken in the scan: a registry that reads the
    // bundles shares the scan's one parse of each Info.plist.
    std::vector<AudioPlugin> scan(const platform::ComponentRegistry& registry) const;
    // The same against a snapshot the caller took.
    std::vector<AudioPlugin> scan(const RegisteredComponents& registered) const;

    // The plug-ins one bundle provides: none, one, or one per component.
    static std::vector<AudioPlugin> plugins(const QUrl& bundleURL, PluginLocation location,
                                            const RegisteredComponents& registered);
    // The same from a bundle already read, found at `bundleURL`.
    static std::vector<AudioPlugin> plugins(const platform::ComponentBundle& bundle, const QUrl& bundleURL,
                                            PluginLocation location, const RegisteredComponents& registered);

    // A code value of the property list as text: a string unchanged, a number's four bytes as
    // Mac OS Roman, and so the decimal text of a number too unless it is four characters long;
    // anything else (or no value, an invalid QVariant) empty.
    static QString codeText(const QVariant& value);
    // "Maker: Plug" gives ("Maker", "Plug"); without a colon with text on both sides, the
    // fallback (else "Inconnu") and the whole text, trimmed of spaces and tabs.
    static SplitName splitName(QStringView text, QStringView fallbackManufacturer);
    // A packed version (an integer, or its decimal or hexadecimal text) as "major.minor.bugfix";
    // none when it is not a positive integer.
    static std::optional<QString> versionText(const QVariant& value);
    // The second dot-separated piece of the identifier ("com.maker.plug" gives "maker").
    static std::optional<QString> vendorFromBundleIdentifier(const std::optional<QString>& identifier);

    bool operator==(const PluginScanner&) const = default;
};

} // namespace orvane
