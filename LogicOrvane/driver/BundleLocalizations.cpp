/*
 * Lists the languages a bundle is localized in and chooses the one that best fits a list of
 * preferences. Names are compared in one canonical, lower-case form, so a "French" folder answers
 * a preference for "fr", but the name returned is the folder's own.
 */
#include "LogicOrvane/driver/BundleLocalizations.h"

#include <QDir>
#include <QHash>

namespace orvane::logic {

namespace {

constexpr QLatin1String suffix(".lproj");

QString comparable(const QString& identifier) {
    return BundleLocalizations::canonicalIdentifier(identifier).toLower();
}

// "pt_BR" gives "pt".
QString languageSubtag(const QString& identifier) {
    return comparable(identifier).section(QLatin1Char('-'), 0, 0);
}

} // namespace

// Sorted by name, which settles the winner when several folders share a language; a missing folder
// gives an empty list.
QStringList BundleLocalizations::of(const QString& bundlePath) {
    const QDir resources(bundlePath + QStringLiteral("/Contents/Resources"));
    QStringList found;
    for (const QString& folder :
         resources.entryList({QStringLiteral("*.lproj")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString name = folder.chopped(suffix.size());
        if (!name.isEmpty() && name != QLatin1String("Base"))
            found << name;
    }
    return found;
}

std::optional<QString> BundleLocalizations::preferred(const QStringList& localizations, const QStringList& preferences,
                                                      const std::optional<QString>& developmentRegion) {
    // Each preference is tried in full, exactly and then by language, before the next one: with
    // "fr-CA" then "en" wanted and "en" and "fr" present, "fr" wins.
    for (const QString& preference : preferences) {
        const QString wanted = comparable(preference);
        for (const QString& localization : localizations) {
            if (comparable(localization) == wanted)
                return localization;
        }
        const QString language = languageSubtag(preference);
        for (const QString& localization : localizations) {
            if (!language.isEmpty() && languageSubtag(localization) == language)
                return localization;
        }
    }
    // The development region must match exactly; its language alone is not enough.
    if (developmentRegion) {
        for (const QString& localization : localizations) {
            if (comparable(localization) == comparable(*developmentRegion))
                return localization;
        }
    }
    return std::nullopt;
}

QString BundleLocalizations::canonicalIdentifier(const QString& identifier) {
    static const QHash<QString, QString> oldNames = {
        {"english", "en"}, {"french", "fr"},   {"german", "de"}, {"spanish", "es"},
        {"italian", "it"}, {"japanese", "ja"}, {"dutch", "nl"},  {"portuguese", "pt"},
    };
    const QString text = QString(identifier).replace(QLatin1Char('_'), QLatin1Char('-'));
    // Only a whole name is translated, in any case: "English" gives "en", while "pt_BR" just
    // becomes "pt-BR".
    return oldNames.value(text.toLower(), text);
}

} // namespace orvane::logic
