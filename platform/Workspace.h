#pragma once
// The desktop's view of applications (NSWorkspace and LaunchServices on macOS): which are running,
// where the applications registered under a bundle identifier lie, opening applications, files
// and web addresses, and notifications when an application starts or quits. The family scanner,
// the DAW drivers and the Hub use it; LinuxWorkspace is the real one, FakeWorkspace the tests'.

#include "platform/MainQueue.h"
#include "platform/RunningApplication.h"
#include "platform/WorkspaceError.h"

#include <QIcon>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvane::platform {

class Workspace : public QObject {
    Q_OBJECT

public:
    using Applications = std::vector<std::shared_ptr<RunningApplication>>;

    // Every running application, in the system's order.
    virtual Applications runningApplications() const = 0;
    // The running applications with exactly this bundle identifier, in the system's order.
    Applications runningApplications(const QString& bundleIdentifier) const;
    // Paths of the application bundles registered under the bundle identifier.
    virtual QStringList applicationPaths(const QString& bundleIdentifier) const = 0;
    // Starts the application bundle; `activates` asks for it to come to the front.
    virtual std::optional<WorkspaceError> openApplication(const QString& bundlePath, bool activates) = 0;
    // Opens a file or a web address with the desktop's default handler; false when nothing took it.
    virtual bool open(const QUrl& url) = 0;

    using OpenCompletion = std::function<void(std::optional<WorkspaceError>)>;
    // Opens the application without making the caller wait: the completion comes later on `queue`.
    // A bundle that already runs is brought forward (when `activates`) instead of started again.
    virtual void openApplicationAsync(const QString& bundlePath, bool activates, MainQueue& queue,
                                      OpenCompletion completion);
    // Shows the file selected in the desktop's file manager (its FileManager1 service), else opens
    // the folder that holds it. Never through a shell.
    virtual void revealInFileManager(const QString& path);
    // The bundle's own icon (CFBundleIconFile in Contents/Resources, PNG or ICNS), else the theme's.
    QIcon icon(const QString& bundlePath) const;

    static Workspace& shared();
    static std::unique_ptr<Workspace> makeShared();

signals:
    // Emitted on the workspace's thread (the main thread) once the start or the end is seen.
    void applicationLaunched(std::shared_ptr<orvane::platform::RunningApplication> application);
    void applicationTerminated(std::shared_ptr<orvane::platform::RunningApplication> application);
};

} // namespace orvane::platform
