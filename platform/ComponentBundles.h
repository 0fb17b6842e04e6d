#pragma once
// The Audio Unit bundles ("Name.component") of the two Components folders, as the plug-in
// scanner and the Linux component registry both find and read them; within one scan, each
// Info.plist is read and parsed once for both.

#include "platform/AppPaths.h"
#include "platform/ComponentBundle.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace orvane::platform {

class ComponentBundles {
public:
    ComponentBundles() = delete;

    // "/Library/Audio/Plug-Ins/Components" under the system root.
    static QString systemFolder(const AppPaths& paths);
    // "Library/Audio/Plug-Ins/Components" in the user's home.
    static QString userFolder(const AppPaths& paths);

    // The paths of the entries directly in `folder` whose extension is "component" in any case,
    // hidden ones left out, in name order; empty when the folder cannot be listed. While a
    // ScanScope is open on this thread, listed once and then given again.
    static QStringList list(const QString& folder);

    // What a scan reads of a bundle's Info.plist, read when it is a regular file of at most
    // `maxInfoPlistBytes` (null when it cannot be read); while a ScanScope is open on this
    // thread, read once and then given again.
    static std::shared_ptr<const ComponentBundle> read(const QString& bundlePath);

    // Reads the bundles at `bundlePaths` into the open scope of this thread, several at once, as
    // read() would one after the other; does nothing without a scope.
    static void readAhead(const QStringList& bundlePaths);

    // One scan's reads on this thread (the registry's snapshot, then the scanner's records) share
    // their listings and parses while it is open. Scopes nest: an inner one joins the outer. What
    // is read is kept up to `maxScopeBytes` of files; past that, bundles are read again when asked
    // again.
    class ScanScope {
    public:
        ScanScope();
        ~ScanScope();
        ScanScope(const ScanScope&) = delete;
        ScanScope& operator=(const ScanScope&) = delete;

    private:
        bool owns_;
    };
    static constexpr qint64 maxScopeBytes = 64 * 1024 * 1024;

    // Bundles that hold many components (Waves shells) carry large lists.
    static constexpr qint64 maxInfoPlistBytes = 8 * 1024 * 1024;
};

} // namespace orvane::platform
