#pragma once
// Where the programs find their folders on this platform: Application Support, the Desktop,
// the system root under which the macOS system folders (/Library/..., /Applications) lie,
// and the user's home folder. Tests and the demo install their own; a folder they leave out is
// refused to a writer rather than read as the root.

#include <QString>
#include <memory>
#include <stdexcept>

namespace orvane::platform {

struct AppPaths {
    // A file was to be written under a folder these paths were made without.
    struct MissingFolder : std::logic_error {
        using std::logic_error::logic_error;
    };

    QString applicationSupport; // $XDG_DATA_HOME, default ~/.local/share
    QString desktop;            // the XDG Desktop folder
    QString systemRoot;         // "/" unless ORVANE_SYSTEM_ROOT moves it
    QString home;               // $HOME

    static AppPaths fromEnvironment();
    static AppPaths& shared();
    static std::unique_ptr<AppPaths> makeShared();

    // A system path as macOS names it ("/Library/Audio/Plug-Ins/Components") under the system root.
    QString system(const QString& absolutePath) const;
    // A path in the user's home ("Library/Audio/Plug-Ins/Components", with or without "~/").
    QString inHome(const QString& relativePath) const;

    // `folder` (one of the four above, named `name` in the error) for a file about to be written
    // under it. Empty or relative, it throws MissingFolder: joined to a file name it would put the
    // file under "/" or in the current folder.
    static const QString& writable(const QString& folder, const char* name);

    bool operator==(const AppPaths&) const = default;
};

} // namespace orvane::platform
