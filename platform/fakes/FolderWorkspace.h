#pragma once
// The machine's workspace narrowed to the applications whose bundles lie in one folder (a test's
// own system root and home): it lists and announces those only, so a test sees the processes it
// started, and those they started, and no other program of the same identifier on the machine.

#include "platform/fakes/NarrowedWorkspace.h"

namespace orvane::platform {

class FolderWorkspace : public NarrowedWorkspace {
public:
    // The folder must exist. Starts from now on are announced.
    FolderWorkspace(Workspace& machine, const QString& folder);

protected:
    bool owns(const RunningApplication& application) const override;

private:
    QString folder_;
};

} // namespace orvane::platform
