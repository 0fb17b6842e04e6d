#pragma once
// The copies of Ableton Live on this machine and the one that runs, found by Live's bundle
// identifier alone. Holds no state: every call asks the workspace and the disk again, from any
// thread. The session, the bridge's wait, the monitor, the diagnostics and the catalogue use it.

#include "platform/AppPaths.h"
#include "platform/RunningApplication.h"
#include "platform/Workspace.h"

#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <vector>

namespace orvane::live {

class AbletonApp {
public:
    AbletonApp() = delete;

    static QString bundleIdentifier() { return QStringLiteral("com.ableton.live"); }

    // One copy of Live on disk.
    struct Installation {
        QString path; // the bundle, as found
        QString name; // its file name without ".app"
        std::optional<QString> version;
        std::optional<QString> build;
        bool isRunning = false;
        QString edition;

        // "Ableton Live 12 Suite 12.1.5 (build 2024-…) — édition Suite — /Applications/… (ouvert)".
        QString summaryLine() const;

        bool operator==(const Installation&) const = default;
    };

    // The first listed Live that has not terminated; null when none runs.
    static std::shared_ptr<platform::RunningApplication>
    runningApplication(const platform::Workspace& workspace = platform::Workspace::shared());

    // The running copy, the copies the workspace knows, then the "Ableton Live….app" bundles of
    // <system root>/Applications; each once, only with Live's identifier; the running copy first,
    // then the newest version first (no version last).
    static std::vector<Installation> installations(const platform::Workspace& workspace = platform::Workspace::shared(),
                                                   const platform::AppPaths& paths = platform::AppPaths::shared());

    // "Suite", "Standard", "Intro", "Lite", "Trial (version d'essai)" or "non indiquée", read from
    // the name and the Info.plist names.
    static QString edition(const QString& name, const QVariantMap& info);
};

} // namespace orvane::live
