#pragma once
// The machine's workspace narrowed to one process: it lists only the application running as the
// process a test started. The registry is the machine's, with that application's bundle listed
// first as installed, wherever the build put it. Starts and ends are not announced.

#include "platform/fakes/NarrowedWorkspace.h"

#include <atomic>

namespace orvane::platform {

class OneProcessWorkspace : public NarrowedWorkspace {
public:
    explicit OneProcessWorkspace(Workspace& machine) : NarrowedWorkspace(machine) {}

    // The process listed from now on; 0 lists none. Any thread.
    void setProcess(qint64 pid) { pid_ = pid; }

    QStringList applicationPaths(const QString& bundleIdentifier) const override;

protected:
    bool owns(const RunningApplication& application) const override {
        const qint64 pid = pid_;
        return pid != 0 && application.processIdentifier() == pid;
    }

private:
    std::atomic<qint64> pid_ = 0;
};

} // namespace orvane::platform
