#pragma once
// Where the programs find their folders on this platform: Application Support, the Desktop,
// the system root under which the macOS system folders (/Library/..., /Applications) lie,
// and the user's home folder. Tests and the demo install their own.

#include <QString>
#include <memory>

namespace orvane::platform {

struct AppPaths {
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

    bool operator==(const AppPaths&) const = default;
};

} // namespace orvane::platform
