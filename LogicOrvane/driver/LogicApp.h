#pragma once
// The copies of Logic Pro on this machine and the one that runs, found by Logic's bundle
// identifiers: which process to drive, which copy's files and version to use, and how to name
// them in messages. Holds no state: every call asks the workspace and reads the Info.plist files
// again, from any thread. The driver binding, the catalogue, the language detection and the
// Logic capture use it.

#include "platform/RunningApplication.h"
#include "platform/Workspace.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace orvane::logic {

class LogicApp {
public:
    LogicApp() = delete;

    // Searched in this order.
    static const QStringList& bundleIdentifiers();

    // One copy of Logic on disk.
    struct Installation {
        QString bundleIdentifier; // the identifier it was found under, not read from the bundle
        QString url;              // the bundle's path, as the workspace (or the running process) gave it
        QString name;             // CFBundleDisplayName, else CFBundleName, else the file name without ".app"
        std::optional<QString> version;
        std::optional<QString> build;
        bool isRunning = false; // a process runs from it

        // "Logic Pro 11.1 (build 6140) — com.apple.logic10 — /Applications/Logic Pro.app (ouvert)".
        QString summary() const;

        bool operator==(const Installation&) const = default;
    };

    // The process running from the preferred installation, when that one runs. A Logic running
    // from a bundle the workspace does not list (outside the Applications folders: a test's,
    // another demo machine's) is never driven.
    static std::shared_ptr<platform::RunningApplication>
    runningApplication(const platform::Workspace& workspace = platform::Workspace::shared());
    // Each copy the workspace lists, once (paths compared standardized): the first identifier's
    // copies, then the second's, each running when a process not terminated runs from it.
    static std::vector<Installation>
    installations(const platform::Workspace& workspace = platform::Workspace::shared());
    // The first running copy, else the highest version (a missing one counts "0"), the earlier
    // copy on a tie.
    static std::optional<Installation>
    preferredInstallation(const platform::Workspace& workspace = platform::Workspace::shared());
    // The preferred copy's line, then the other copies; or why none was found.
    static QString installationSummary(const platform::Workspace& workspace = platform::Workspace::shared());
    // Shown when Logic is needed and runningApplication() found nothing.
    static QString notRunningMessage(const platform::Workspace& workspace = platform::Workspace::shared());
    // « com.apple.logic10 », « com.apple.mobilelogic »
    static QString identifiersText();
};

} // namespace orvane::logic
