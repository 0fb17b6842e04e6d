#pragma once
// A workspace for tests: the running applications and the registry are plain lists a test fills;
// launch() and quit() change them and emit the notifications; every request is recorded.

#include "platform/Workspace.h"

#include <QHash>
#include <QList>
#include <functional>
#include <optional>

namespace orvane::platform {

class FakeWorkspace : public Workspace {
public:
    struct OpenedApplication {
        QString bundlePath;
        bool activates;
        bool operator==(const OpenedApplication&) const = default;
    };

    using Workspace::runningApplications;
    Applications runningApplications() const override { return running; }
    QStringList applicationPaths(const QString& bundleIdentifier) const override;
    std::optional<WorkspaceError> openApplication(const QString& bundlePath, bool activates) override;
    bool open(const QUrl& url) override;
    // Recorded and held until the test answers it with finishOpening().
    void openApplicationAsync(const QString& bundlePath, bool activates, MainQueue& queue,
                              OpenCompletion completion) override;
    void revealInFileManager(const QString& path) override { revealed.append(path); }
    // Answers the oldest held asynchronous open (none: success); false when none is held.
    bool finishOpening(std::optional<WorkspaceError> error = std::nullopt);

    // Appends the application to `running` and emits applicationLaunched.
    void launch(std::shared_ptr<RunningApplication> application);
    // Removes the application from `running` and emits applicationTerminated.
    void quit(const std::shared_ptr<RunningApplication>& application);

    Applications running;
    QHash<QString, QStringList> registered; // bundle identifier -> bundle paths
    std::optional<WorkspaceError> openApplicationError;
    bool openAccepted = true;
    // When set, answers open() in place of openAccepted.
    std::function<bool(const QUrl&)> acceptsUrl;

    mutable QStringList registryQueries;
    QList<OpenedApplication> openedApplications;
    QList<OpenedApplication> heldOpenings;
    QList<QUrl> openedUrls;
    QStringList revealed;

private:
    QList<OpenCompletion> heldCompletions_;
};

} // namespace orvane::platform
