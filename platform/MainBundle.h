#pragma once
// The running program's own bundle: the information dictionary that exported reports quote and
// the folder of the resources it ships (the help guides). A program runs from
// Name.app/Contents/MacOS/ as on macOS; run from anywhere else (a build folder), it has no
// information dictionary and its resources lie in the folder "Resources" next to the executable.

#include "platform/Bundle.h"

#include <QString>
#include <memory>
#include <optional>

namespace orvane::platform {

struct MainBundle {
    Bundle bundle;         // empty path outside a bundle; empty info without a readable Info.plist
    QString resourcesPath; // Contents/Resources, or Resources next to the executable

    static MainBundle forExecutable(const QString& executablePath);
    // The bundle of the running executable.
    static MainBundle& shared();
    static std::unique_ptr<MainBundle> makeShared();

    // <resources>/<subdirectory>/<name>.<extension>, straight in the resources without a
    // subdirectory; none when that is not a regular file or a part is not a plain name.
    std::optional<QString> resourcePath(const QString& name, const QString& extension,
                                        const QString& subdirectory = {}) const;

    bool operator==(const MainBundle&) const = default;
};

} // namespace orvane::platform
