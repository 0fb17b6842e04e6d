/*
 * Builds the common workspace operations on top of the virtual calls: filtering the running
 * applications, opening one with a queued completion, revealing a file, finding an icon and
 * creating the shared Linux instance. Opening looks for a running copy first and starts the bundle
 * only when there is none. Revealing asks the file manager over D-Bus on a long-lane worker, then
 * falls back to opening the folder on the main thread.
 */
#include "platform/Workspace.h"

#include "platform/AppPaths.h"
#include "platform/Bundle.h"
#include "platform/LinuxWorkspace.h"
#include "platform/SharedInstance.h"
#include "platform/Worker.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>

namespace orvane::platform {

Workspace::Applications Workspace::runningApplications(const QString& bundleIdentifier) const {
    Applications matching;
    for (auto& application : runningApplications())
        if (application->bundleIdentifier() == bundleIdentifier)
            matching.push_back(application);
    return matching;
}

void Workspace::openApplicationAsync(const QString& bundlePath, bool activates, MainQueue& queue,
                                     OpenCompletion completion) {
    // Canonical paths make a bundle reached through a link match its running copy. A path that
    // does not exist gives an empty string, and the emptiness test below keeps two missing bundles
    // from matching each other.
    const QString path = QFileInfo(bundlePath).canonicalFilePath();
    for (const auto& application : runningApplications()) {
        if (!path.isEmpty() && !application->isTerminated() &&
            QFileInfo(application->bundlePath()).canonicalFilePath() == path) {
            if (activates)
                application->activate();
            queue.post([completion = std::move(completion)] { completion(std::nullopt); });
            return;
        }
    }
    auto error = openApplication(bundlePath, activates);
    queue.post([completion = std::move(completion), error = std::move(error)] { completion(error); });
}

void Workspace::revealInFileManager(const QString& path) {
    const QString uri = QUrl::fromLocalFile(path).toString();
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(path).absolutePath());
    // Off the main thread: joining the session bus can wait on a bus that never answers.
    Worker::runLong(
        this,
        [uri] {
            QDBusMessage call = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
                QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
            call << QStringList{uri} << QString();
            // An error reply, or none within 2000 ms, has another type and so gives false.
            return QDBusConnection::sessionBus().call(call, QDBus::Block, 2000).type() == QDBusMessage::ReplyMessage;
        },
        [this, folder](WorkOutcome<bool> shown) {
            // The outcome is tested first, as value() would rethrow what the worker threw.
            if (!shown.isSuccess() || !shown.value())
                open(folder);
        });
}

QIcon Workspace::icon(const QString& bundlePath) const {
    if (const auto bundle = Bundle::read(bundlePath)) {
        if (const auto name = bundle->string(QStringLiteral("CFBundleIconFile")); name && Bundle::isPlainName(*name)) {
            const QString resources = QDir(bundlePath).filePath(QStringLiteral("Contents/Resources/"));
            // A name without a suffix, such as "App", is tried as App.png and then App.icns;
            // "App.icns" is tried alone.
            const QStringList candidates =
                QFileInfo(*name).suffix().isEmpty() ? QStringList{*name + ".png", *name + ".icns"} : QStringList{*name};
            for (const QString& candidate : candidates) {
                if (QFileInfo(resources + candidate).isFile())
                    return QIcon(resources + candidate);
            }
        }
    }
    return QIcon::fromTheme(QStringLiteral("application-x-executable"));
}

Workspace& Workspace::shared() {
    return SharedInstance<Workspace>::get();
}

std::unique_ptr<Workspace> Workspace::makeShared() {
    // A QObject can be pushed to another thread only from the one it lives on, here the thread
    // that has just created it.
    auto workspace = std::make_unique<LinuxWorkspace>(AppPaths::shared());
    // Its notifications belong on the main thread, whichever thread asked first.
    if (QCoreApplication::instance())
        workspace->moveToThread(QCoreApplication::instance()->thread());
    return workspace;
}

} // namespace orvane::platform
