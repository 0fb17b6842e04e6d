#pragma once
// The machine's workspace narrowed to one process: it lists only the application running as the
// process a test started, so that the test drives its own copy of a program and never another
// test's running beside it. The registry is the machine's, with that application's bundle listed
// first as installed, wherever the build put it; the openings are the machine's. Starts and ends
// are not announced.

#include "platform/Workspace.h"

#include <atomic>

namespace orvane::platform {

class OneProcessWorkspace : public Workspace {
public:
    explicit OneProcessWorkspace(Workspace& machine) : machine_(machine) {}

    // The process listed from now on; 0 lists none. Any thread.
    void setProcess(qint64 pid) { pid_ = pid; }

    using Workspace::runningApplications;
    Applications runningApplications() const override;
    QStringList applicationPaths(const QString& bundleIdentifier) const override;
    std::optional<WorkspaceError> openApplication(const QString& bundlePath, bool activates) override {
        return machine_.openApplication(bundlePath, activates);
    }
    bool open(const QUrl& url) override { return machine_.open(url); }

private:
    Workspace& machine_;
    std::atomic<qint64> pid_ = 0;
};

} // namespace orvane::platform
