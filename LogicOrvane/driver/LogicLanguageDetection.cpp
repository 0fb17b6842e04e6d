/*
 * Merges two sources for Logic's interface language into one result. languageSetting goes from the
 * installation to its bundle, then matches the preferred languages against the bundle's
 * localisations, while the label lookups turn titles seen on screen into a language. detect hands
 * the setting and the titles to fromSetting, which lets a title win over the setting and gathers
 * the evidence texts for the summary. A step of the setting's chain that yields nothing ends it
 * with none, and the titles can still decide.
 */
#include "LogicOrvane/driver/LogicLanguageDetection.h"

#include "LogicOrvane/driver/BundleLocalizations.h"
#include "LogicOrvane/driver/LogicApp.h"
#include "LogicOrvane/driver/LogicLabel.h"
#include "platform/Bundle.h"
#include "platform/LimitedFile.h"

#include <QList>

namespace orvane::logic {

namespace {

// A preference file is a small dictionary; anything larger is not one.
constexpr qint64 maxPreferenceBytes = 1024 * 1024;

// AppleLanguages of the preference file, when it is a list of texts.
std::optional<QStringList> preferredLanguages(const platform::AppPaths& paths, const QString& bundleIdentifier) {
    // The identifier becomes a file name in the path below, so one that isPlainName refuses gives
    // none before anything is read.
    if (!platform::Bundle::isPlainName(bundleIdentifier))
        return std::nullopt;
    const auto bytes = platform::LimitedFile::read(
        paths.inHome(QStringLiteral("Library/Preferences/%1.plist").arg(bundleIdentifier)), maxPreferenceBytes);
    const auto preferences = bytes ? platform::Bundle::parsePropertyList(*bytes, maxPreferenceBytes) : std::nullopt;
    if (!preferences)
        return std::nullopt;
    const QVariant value = preferences->value(QStringLiteral("AppleLanguages"));
    // A missing AppleLanguages comes out as an invalid variant and stops here too, as does a
    // single text outside a list.
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList languages;
    for (const QVariant& element : value.toList()) {
        // One element of another type discards the whole list, so the caller falls back to the
        // system languages instead of using a partial order.
        if (element.typeId() != QMetaType::QString)
            return std::nullopt;
        languages << element.toString();
    }
    // An empty list is returned as such, not as none, so value_or in languageSetting keeps it and
    // does not turn to the system languages.
    return languages;
}

QString codeOf(const std::optional<LogicLanguage>& language) {
    return language ? language->rawValue() : QStringLiteral("?");
}

} // namespace

std::optional<LogicLanguageDetection::Setting>
LogicLanguageDetection::languageSetting(const platform::Workspace& workspace, const platform::AppPaths& paths,
                                        const QStringList& systemLanguages) {
    const auto installation = LogicApp::preferredInstallation(workspace);
    if (!installation)
        return std::nullopt;
    const auto bundle = platform::Bundle::read(installation->url);
    if (!bundle)
        return std::nullopt;
    const QStringList preferences = preferredLanguages(paths, installation->bundleIdentifier).value_or(systemLanguages);
    const auto chosen = BundleLocalizations::preferred(BundleLocalizations::of(installation->url), preferences,
                                                       bundle->string(QStringLiteral("CFBundleDevelopmentRegion")));
    if (!chosen)
        return std::nullopt;
    const QString identifier = BundleLocalizations::canonicalIdentifier(*chosen);
    // Keeps what precedes the first hyphen: "pt-BR" gives "pt". The code may lie outside the five
    // languages; fromSetting then keeps it as text without a language.
    return Setting{identifier.section(QLatin1Char('-'), 0, 0).toLower(), preferences};
}

std::optional<LogicLanguage> LogicLanguageDetection::languageOfWindowTitle(const QString& windowTitlePart) {
    if (const auto language = LogicLabel(LogicLabel::tracks).language(windowTitlePart))
        return language;
    // Splits at the first colon, so later colons stay in the right part.
    const qsizetype colon = windowTitlePart.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return std::nullopt;
    const QString left = windowTitlePart.left(colon).trimmed();
    const QString right = windowTitlePart.mid(colon + 1).trimmed();
    const QList<LogicLanguage> mixer = LogicLabel(LogicLabel::mixer).languages(left);
    // A left word that belongs to one language settles the matter whatever the right part says;
    // the right part is consulted only to choose between several.
    if (mixer.size() <= 1)
        return mixer.isEmpty() ? std::nullopt : std::optional(mixer.first());
    const QList<LogicLanguage> view = LogicLabel(LogicLabel::mixerView).languages(right);
    // Keeps the languages that both parts allow: {en, de} on the left and {de, fr} on the right
    // leave de. None or several left over give none, not a guess.
    QList<LogicLanguage> kept;
    for (const LogicLanguage language : mixer) {
        if (view.contains(language))
            kept << language;
    }
    return kept.size() == 1 ? std::optional(kept.first()) : std::nullopt;
}

LogicLanguageDetection LogicLanguageDetection::fromSetting(const std::optional<Setting>& setting,
                                                           const std::optional<QString>& menuTitle,
                                                           const std::optional<QString>& windowTitle) {
    QStringList evidence;
    if (setting)
        evidence << QStringLiteral("réglage : %1 (langues préférées : %2)")
                        .arg(setting->code, setting->preferredLanguages.mid(0, 3).join(QStringLiteral(", ")));
    else
        evidence << QStringLiteral("réglage illisible");

    std::optional<LogicLanguage> observed;
    if (menuTitle) {
        observed = LogicLabel(LogicLabel::edit).language(*menuTitle);
        evidence << QStringLiteral("menu « %1 » → %2").arg(*menuTitle, codeOf(observed));
    }
    // The content is named after the last separator: "A - B - Pistes" gives "Pistes". A title
    // without the separator adds no evidence.
    if (windowTitle && windowTitle->contains(QLatin1String(" - "))) {
        const QString part = windowTitle->split(QStringLiteral(" - ")).last();
        const auto language = languageOfWindowTitle(part);
        evidence << QStringLiteral("fenêtre « … - %1 » → %2").arg(part, codeOf(language));
        // The menu has precedence; the window's language is still listed in the evidence when it
        // loses.
        if (!observed)
            observed = language;
    }

    LogicLanguageDetection detection;
    if (observed) {
        detection.language = observed;
        detection.code = observed->rawValue();
        if (setting && setting->code != detection.code)
            evidence << QStringLiteral("⚠ l'interface ne correspond pas au réglage");
    } else if (setting) {
        // With nothing observed the setting stands in. Its code is kept even when fromRaw knows no
        // such language, so code can be set while language is none.
        detection.language = LogicLanguage::fromRaw(setting->code);
        detection.code = setting->code;
        if (!detection.language)
            evidence << QStringLiteral(
                "⚠ langue absente de LogicLabels : seuls les repères structurels fonctionneront");
    } else {
        detection.code = QStringLiteral("?");
    }
    detection.summary = detection.code + QStringLiteral(" — ") + evidence.join(QStringLiteral(" ; "));
    return detection;
}

LogicLanguageDetection LogicLanguageDetection::detect(const std::optional<QString>& menuTitle,
                                                      const std::optional<QString>& windowTitle,
                                                      const platform::Workspace& workspace,
                                                      const platform::AppPaths& paths) {
    return fromSetting(languageSetting(workspace, paths), menuTitle, windowTitle);
}

} // namespace orvane::logic
