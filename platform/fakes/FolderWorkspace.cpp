#include "platform/fakes/FolderWorkspace.h"

#include <QFileInfo>

namespace orvane::platform {

FolderWorkspace::FolderWorkspace(Workspace& machine, const QString& folder)
    : NarrowedWorkspace(machine), folder_(QFileInfo(folder).canonicalFilePath() + QLatin1Char('/')) {
    announce();
}

bool FolderWorkspace::owns(const RunningApplication& application) const {
    // The machine gives the canonical path of a running application's bundle.
    return application.bundlePath().startsWith(folder_);
}

} // namespace orvane::platform
