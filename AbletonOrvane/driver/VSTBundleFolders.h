#pragma once
// The VST3 or VST2 bundles of the system's and the user's plug-in folders, as the metadata
// readers walk them: hidden entries skipped, links to folders not followed, a bundle's contents
// never entered, each folder's entries in name order so every run reads them the same.

#include "platform/AppPaths.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace orvane::live {

class VSTBundleFolders {
public:
    VSTBundleFolders() = delete;

    struct Found {
        QString path;        // the bundle
        QStringList folders; // the folders between the root and the bundle
    };

    // The roots "/Library/Audio/Plug-Ins/<folder>" under the system root, then
    // "~/Library/Audio/Plug-Ins/<folder>"; bundles are what ends in "." + `extension` exactly.
    static QStringList roots(const platform::AppPaths& paths, const QString& folder);
    static std::vector<Found> bundles(const QStringList& roots, const QString& extension);
};

} // namespace orvane::live
