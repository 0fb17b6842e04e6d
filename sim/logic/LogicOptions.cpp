#include "sim/logic/LogicOptions.h"

#include "platform/Bundle.h"
#include "platform/LimitedFile.h"

namespace orvane::sim::logic {

namespace {

using Language = LogicTexts::Language;

// "fr-FR", "fr_CA" and "fr" are all French.
std::optional<Language> languageOf(const QString& tag) {
    return LogicTexts::language(tag.section(u'-', 0, 0).section(u'_', 0, 0).toLower());
}

std::optional<Language> preferredLanguage(const QString& home) {
    const QString path = home + QStringLiteral("/Library/Preferences/com.apple.logic10.plist");
    const auto bytes = platform::LimitedFile::read(path, platform::Bundle::maxInfoPlistBytes);
    if (!bytes)
        return std::nullopt;
    const auto preferences = platform::Bundle::parsePropertyList(*bytes);
    if (!preferences)
        return std::nullopt;
    for (const QVariant& tag : preferences->value(QStringLiteral("AppleLanguages")).toList())
        if (const auto language = languageOf(tag.toString()))
            return language;
    return std::nullopt;
}

} // namespace

std::optional<LogicOptions> LogicOptions::parse(const QStringList& arguments, const QString& home,
                                                const QString& systemLocale, QString* error) {
    QString projectPath;
    QString languageCode;
    QString stateFile;
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString& name = arguments[index];
        QString* value = name == QLatin1String("--project")      ? &projectPath
                         : name == QLatin1String("--language")   ? &languageCode
                         : name == QLatin1String("--state-file") ? &stateFile
                                                                 : nullptr;
        if (!value || index + 1 == arguments.size() || arguments[index + 1].isEmpty()) {
            if (error)
                *error = value ? name + QStringLiteral(" needs a value") : QStringLiteral("unknown argument ") + name;
            return std::nullopt;
        }
        *value = arguments[++index];
    }
    std::optional<Language> language;
    if (!languageCode.isEmpty()) {
        language = LogicTexts::language(languageCode);
        if (!language) {
            if (error)
                *error = QStringLiteral("--language: expected en, fr, de, es or it");
            return std::nullopt;
        }
    }
    if (!language)
        language = preferredLanguage(home);
    if (!language)
        language = languageOf(systemLocale);
    LogicOptions options;
    options.stateFile = stateFile;
    if (projectPath.isEmpty()) {
        options.project = LogicProject::demo();
    } else {
        auto project = LogicProject::load(projectPath, error);
        if (!project)
            return std::nullopt;
        options.project = std::move(*project);
    }
    options.project.language = language.value_or(Language::en);
    return options;
}

} // namespace orvane::sim::logic
