#pragma once
// The VST2 bundles on disk by name, with their folders, identifier, version and notices, and the
// rules that tell a VST2 plug-in's maker from them when Live shows it without a vendor folder.
// Built afresh by each conversion of Live's plug-in list; never stored.

#include "platform/AppPaths.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvane::live {

class VST2BundleIndex {
public:
    struct Bundle {
        QString path;
        QStringList folders; // between the plug-in folder and the bundle
        std::optional<QString> identifier;
        std::optional<QString> version;
        QStringList notices; // CFBundleGetInfoString, NSHumanReadableCopyright

        bool operator==(const Bundle&) const = default;
    };

    // nameKey of the file name, CFBundleName, CFBundleDisplayName and CFBundleExecutable -> bundles.
    QHash<QString, QList<Bundle>> byName;

    static VST2BundleIndex load(const platform::AppPaths& paths = platform::AppPaths::shared());

    // The bundle of a Live entry (its name and browser path): the only one of that name, else the
    // only one whose folders are the entry's inner browser folders ("Local" or "User" dropped).
    std::optional<Bundle> bundle(const QString& name, const QStringList& path) const;

    // The maker: a notice's vendor spelt as one of Live's vendor folders, else the identifier's
    // vendor matched the same way, else the first notice vendor, else the identifier's vendor.
    static std::optional<QString> vendor(const Bundle& bundle, const QStringList& folders);
    // The first folder whose manufacturer key equals the vendor's, or where one of two keys of 5
    // characters or more begins with the other; none for a key under 3 characters.
    static std::optional<QString> matchingFolder(const QString& vendor, const QStringList& folders);
    // The company names of a copyright notice, marks, years and "all rights reserved" taken out.
    static QStringList noticeVendors(const QString& notice);
    // The first piece of a reverse-domain identifier that is not a stop word, the last piece aside.
    static std::optional<QString> identifierVendor(const QString& identifier);
};

} // namespace orvane::live
