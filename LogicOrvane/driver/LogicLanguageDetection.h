#pragma once
// Which language Logic's interface is in, worked out from Logic's own language preference and
// the titles read in its running interface (the Edit menu and the project window), with a line
// for people saying what was seen. The driver detects it once per session; the diagnostics
// without a session use the preference alone. Holds no state; any thread.

#include "LogicOrvane/driver/LogicLanguage.h"
#include "platform/AppPaths.h"
#include "platform/Workspace.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvane::logic {

struct LogicLanguageDetection {
    std::optional<LogicLanguage> language; // none when it is not one of the five
    QString code;                          // observed language, else the preference's, else "?"
    QString summary;                       // "fr — réglage : fr (…) ; menu « Édition » → fr ; …"

    bool operator==(const LogicLanguageDetection&) const = default;

    // Logic's preference: the lower-case language of the localisation it runs in, and the
    // preferred languages it was chosen for.
    struct Setting {
        QString code;
        QStringList preferredLanguages;

        bool operator==(const Setting&) const = default;
    };

    // None without an installation, with a bundle that cannot be read, or without a localisation
    // that serves the preferences. The preferences are AppleLanguages of Logic's preference file
    // (~/Library/Preferences/<identifier>.plist), else `systemLanguages`.
    static std::optional<Setting> languageSetting(const platform::Workspace& workspace = platform::Workspace::shared(),
                                                  const platform::AppPaths& paths = platform::AppPaths::shared(),
                                                  const QStringList& systemLanguages = QLocale::system().uiLanguages());
    // The language of the part of a project-window title that names its content ("Pistes",
    // "Mixer: Spuren").
    static std::optional<LogicLanguage> languageOfWindowTitle(const QString& windowTitlePart);
    // From the setting and the titles given (either may be absent).
    static LogicLanguageDetection fromSetting(const std::optional<Setting>& setting,
                                              const std::optional<QString>& menuTitle,
                                              const std::optional<QString>& windowTitle);
    static LogicLanguageDetection detect(const std::optional<QString>& menuTitle,
                                         const std::optional<QString>& windowTitle,
                                         const platform::Workspace& workspace = platform::Workspace::shared(),
                                         const platform::AppPaths& paths = platform::AppPaths::shared());
};

} // namespace orvane::logic
