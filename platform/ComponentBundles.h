#pragma once
// The Audio Unit bundles ("Name.component") of the two Components folders, as the plug-in
// scanner and the Linux component registry both find and read them.

#include "platform/AppPaths.h"
#include "platform/Bundle.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace orvane::platform {

class ComponentBundles {
public:
    ComponentBundles() = delete;

    // "/Library/Audio/Plug-Ins/Components" under the system root.
    static QString systemFolder(const AppPaths& paths);
    // "Library/Audio/Plug-Ins/Components" in the user's home.
    static QString userFolder(const AppPaths& paths);

    // The paths of the entries directly in `folder` whose extension is "component" in any case,
    // hidden ones left out, in name order; empty when the folder cannot be listed.
    static QStringList list(const QString& folder);

    // A bundle's Info.plist, read when it is a regular file of at most `maxInfoPlistBytes`.
    static std::optional<Bundle> read(const QString& bundlePath);

    // Bundles that hold many components (Waves shells) carry large lists.
    static constexpr qint64 maxInfoPlistBytes = 8 * 1024 * 1024;
};

} // namespace orvane::platform
