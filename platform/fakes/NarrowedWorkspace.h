#pragma once
// The machine's workspace narrowed to the applications a test counts as its own, so that the test
// drives its own copies of the programs and never another test's running beside it. The registry
// and the openings are the machine's.

#include "platform/Workspace.h"

namespace orvane::platform {

class NarrowedWorkspace : public Workspace {
public:
    using Workspace::runningApplications;
    Applications runningApplications() const override;
    QStringList applicationPaths(const QString& bundleIdentifier) const override {
        return machine_.applicationPaths(bundleIdentifier);
    }
    std::optional<WorkspaceError> openApplication(const QString& bundlePath, bool activates) override {
        return machine_.openApplication(bundlePath, activates);
    }
    bool open(const QUrl& url) override { return machine_.open(url); }

protected:
    explicit NarrowedWorkspace(Workspace& machine) : machine_(machine) {}

    // Any thread.
    virtual bool owns(const RunningApplication& application) const = 0;
    // Passes on the machine's starts and ends of the applications owned, from those that start
    // after this call on.
    void announce();

private:
    Workspace& machine_;
};

} // namespace orvane::platform
