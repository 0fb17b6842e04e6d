#pragma once
// One copy of an application bundle on disk, read from its Info.plist: the family scanner makes
// and orders them, the Hub shows them and chooses which one to start.

#include "family/AppLocation.h"
#include "platform/AppPaths.h"

#include <QSet>
#include <QString>
#include <QUrl>
#include <optional>

namespace orvane::family {

struct AppCopy {
    QUrl url; // standardized, symbolic links kept
    QString bundleIdentifier;
    QString name; // the bundle's file name without its extension
    std::optional<QString> version;
    std::optional<QString> build;
    AppLocation location = AppLocation::other;

    // None when Contents/Info.plist cannot be read as a dictionary, has no string
    // CFBundleIdentifier, or an identifier outside `expectedIdentifiers` (when given).
    static std::optional<AppCopy> read(const QUrl& url,
                                       const std::optional<QSet<QString>>& expectedIdentifiers = std::nullopt,
                                       const platform::AppPaths& paths = platform::AppPaths::shared());

    // A file URL with "." and ".." removed and a leading "~" expanded; symbolic links are kept.
    static QUrl standardized(const QUrl& url, const QString& home = platform::AppPaths::shared().home);

    QString id() const { return url.toLocalFile(); }
    QString shortLabel() const;
    QString longLabel() const;

    bool operator==(const AppCopy&) const = default;
};

} // namespace orvane::family
