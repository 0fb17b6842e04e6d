#pragma once
// The workspace on Linux. Applications are bundles laid out as on macOS; those registered under
// an identifier are the bundles found in the Applications folders (/Applications under the system
// root, and ~/Applications); running applications are the processes whose executable lies in a
// bundle's Contents/MacOS. Starts and ends are noticed by polling /proc while anyone listens.

#include "platform/AppPaths.h"
#include "platform/LinuxRunningApplication.h"
#include "platform/SchemeHandlers.h"
#include "platform/Workspace.h"

#include <QHash>
#include <QTimer>
#include <chrono>
#include <mutex>

namespace orvane::platform {

class LinuxWorkspace : public Workspace {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultPollInterval{1000};

    explicit LinuxWorkspace(const AppPaths& paths, std::chrono::milliseconds pollInterval = defaultPollInterval);

    using Workspace::runningApplications;
    Applications runningApplications() const override;
    QStringList applicationPaths(const QString& bundleIdentifier) const override;
    std::optional<WorkspaceError> openApplication(const QString& bundlePath, bool activates) override;
    // Refuses, without trying, what hasHandler() finds nobody to take.
    bool open(const QUrl& url) override;

    // Files and web addresses are always taken; any other scheme needs an application registered
    // and installed for it in the desktop's default application lists.
    static bool hasHandler(const QUrl& url, const SchemeHandlers& handlers = SchemeHandlers::fromEnvironment());

protected:
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

private:
    void scheduleObservationUpdate();
    void updateObservation();
    void poll();

    QStringList roots_;
    QTimer pollTimer_;
    Applications lastSeen_;

    mutable std::mutex mutex_;
    // Applications seen so far, by pid, so each process keeps one object (and what its bundle said
    // when it was first seen, even if the bundle is deleted while it runs).
    mutable QHash<qint64, std::shared_ptr<LinuxRunningApplication>> known_;
};

} // namespace orvane::platform
