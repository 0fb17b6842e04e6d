#pragma once
// Why the workspace could not open an application; `description()` is the sentence the user sees.

#include <QString>

namespace orvane::platform {

struct WorkspaceError {
    enum class Kind {
        notAnApplication, // no readable Contents/Info.plist
        noExecutable,     // CFBundleExecutable missing, or Contents/MacOS/<exe> not an executable file
        launchFailed,     // the system refused to start it
    };

    Kind kind;
    QString path;

    QString description() const;

    bool operator==(const WorkspaceError&) const = default;
};

} // namespace orvane::platform
