#pragma once
// Puts the OrvaneBridge script the program carries into Live's User Library at every start: when
// the installed copy is absent, older, without version, or of the same version without its
// __init__.py, a new folder with both files and the per-user token takes the old one's place in
// one step. A copy that is not older is never replaced: a missing token alone is written beside
// it. One journal line per outcome and an alert for every outcome that needs the user. Runs on the
// main thread.

#include "AbletonOrvane/bridge/AbletonUserLibrary.h"
#include "OrvaneCore/model/LogLevel.h"
#include "platform/AppPaths.h"
#include "platform/Prompter.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace orvane::live {

class RemoteScriptInstaller {
public:
    using Journal = std::function<void(LogLevel, const QString&)>;
    // Runs after each file is written into the new folder (its name), then as the new folder takes
    // the old one's place ("swap"); a text fails the copy there (tests).
    using CopyHook = std::function<std::optional<QString>(const QString& step)>;

    static QString folderName() { return QStringLiteral("OrvaneBridge"); }
    static QString scriptFileName() { return QStringLiteral("OrvaneBridge.py"); }
    static QString initFileName() { return QStringLiteral("__init__.py"); }
    static constexpr qint64 maxScriptBytes = 4 * 1024 * 1024;

    // What the User Library holds.
    struct Installed {
        enum class Kind { absent, unversioned, version };
        Kind kind = Kind::absent;
        QString version;
        // The files Live or the client needs that are not there: "__init__.py", the token.
        QStringList missing;

        bool operator==(const Installed&) const = default;
    };

    // `resources` is the program's Contents/Resources; the journal is the insertion centre's when empty.
    RemoteScriptInstaller(QString resources, Journal journal = {},
                          platform::Prompter& prompter = platform::Prompter::shared(),
                          const platform::AppPaths& paths = platform::AppPaths::shared(), CopyHook afterCopy = {});

    // The program's copy of a script file: in RemoteScript/OrvaneBridge, OrvaneBridge, or the top.
    std::optional<QString> resourceScriptFile(const QString& fileName) const;
    // The text between the first two double quotes of the first line beginning "SCRIPT_VERSION".
    static std::optional<QString> scriptVersion(const QString& filePath);
    static QString scriptFolder(const QString& userLibrary);
    static Installed installed(const QString& userLibrary);

    // Replaces <User Library>/Remote Scripts/OrvaneBridge by a checked new copy, the two folders
    // trading places in one step where the file system allows; on any failure the old folder stays
    // as it was. The failure's text, or none.
    std::optional<QString> copyRemoteScript(const QString& userLibrary) const;

    void installRemoteScriptIfNeeded();
    // One line for the diagnostics.
    QString summary() const;

private:
    void showAlert(platform::AlertRequest::Style style, const QString& title, const QString& text);
    void reportCopyFailure(const QString& userLibrary, const QString& failure);
    std::optional<QString> writeNewFolder(const QString& folder, const QString& previous) const;
    std::optional<QString> swapIn(const QString& fresh, const QString& folder) const;
    // A new token beside an installed script that stays.
    static std::optional<QString> writeMissingToken(const QString& folder);

    QString resources_;
    Journal journal_;
    platform::Prompter& prompter_;
    platform::AppPaths paths_;
    CopyHook afterCopy_;
};

} // namespace orvane::live
