/*
 * Turns the constant plug-in tables into records that carry the version and bundle of the
 * preferred Logic copy, and keeps the marks of plug-ins found unusable. Both halves ask LogicApp
 * for that copy at each call and keep no result here. The marks live in the user defaults as one
 * dictionary, which is read whole, changed and written back whole. Reading the current keys also
 * prunes that dictionary, so a query can write.
 */
#include "LogicOrvane/driver/LogicNativeCatalog.h"

#include "LogicOrvane/driver/BundleLocalizations.h"
#include "LogicOrvane/driver/LogicApp.h"
#include "LogicOrvane/driver/LogicPluginTables.h"
#include "platform/Bundle.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace orvane::logic {

LogicNativeCatalog::LogicNativeCatalog(const platform::Workspace& workspace, platform::UserDefaults& defaults)
    : workspace_(workspace), defaults_(defaults) {}

NativePluginCatalog::Loaded LogicNativeCatalog::loadPlugins() {
    const auto installation = LogicApp::preferredInstallation(workspace_);
    if (!installation)
        return {{},
                {{LogLevel::warning,
                  QStringLiteral("Logic Pro introuvable (identifiants cherchés : %1). Plugins natifs non ajoutés à la "
                                 "bibliothèque.")
                      .arg(LogicApp::identifiersText())}}};

    Loaded loaded;
    loaded.lines << LogLine{LogLevel::info,
                            QStringLiteral("Logic utilisé : ") + LogicApp::installationSummary(workspace_)};
    const QDir bundle(installation->url);
    const QString infoPlist = bundle.filePath(QStringLiteral("Contents/Info.plist"));
    const QString resources = bundle.filePath(QStringLiteral("Contents/Resources"));
    const std::pair<QString, QString> expected[] = {{infoPlist, QStringLiteral("version de Logic")},
                                                    {resources, QStringLiteral("localisations (langue de Logic)")}};
    // An absent path only adds a warning; the records below come from constant tables and need
    // neither file.
    for (const auto& [path, role] : expected) {
        if (!QFileInfo::exists(path))
            loaded.lines << LogLine{
                LogLevel::warning,
                QStringLiteral("Fichier attendu absent du bundle de Logic (%1) : %2").arg(role, path)};
    }
    // Limited to a Resources folder that exists, since the loop above has already reported a
    // missing one. The bundle is read first, so its localisations are asked for only once that has
    // succeeded.
    if (QFileInfo::exists(resources) &&
        (!platform::Bundle::read(installation->url) || BundleLocalizations::of(installation->url).isEmpty()))
        loaded.lines << LogLine{
            LogLevel::warning, QStringLiteral("Aucune localisation (*.lproj) trouvée dans %1 : langue de Logic déduite "
                                              "des seules préférences.")
                                   .arg(resources)};
    if (!installation->version)
        loaded.lines << LogLine{
            LogLevel::warning,
            QStringLiteral("Version de Logic illisible (CFBundleShortVersionString absent de %1).").arg(infoPlist)};

    for (const LogicPluginTables::Entry& entry : LogicPluginTables::entries()) {
        // The type is part of the id, so two entries of the same name but different types would
        // stay distinct. An unreadable version leaves the field empty without dropping the record,
        // and the category is empty for instruments and MIDI effects.
        loaded.plugins << AudioPlugin{
            .id = QStringLiteral("logic-native:%1:%2").arg(entry.type.rawValue(), entry.name),
            .name = entry.name,
            .manufacturer = manufacturer(),
            .detectedType = entry.type,
            .version = installation->version,
            .bundleURL = QUrl::fromLocalFile(installation->url),
            .bundleIdentifier = installation->bundleIdentifier,
            .location = PluginLocation::dawNative,
            .isNativeDAWPlugin = true,
            .nativeCategory = entry.category,
        };
    }
    return loaded;
}

QSet<QString> LogicNativeCatalog::unavailableNativeKeys() const {
    const QString version = currentVersion();
    const QHash<QString, QString> stored = storedUnavailableNativeKeys();
    QHash<QString, QString> kept;
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        if (it.value() == version)
            kept.insert(it.key(), it.value());
    }
    // With marks a under version X and b under Y, and X current, only a is kept; the sizes 1 and 2
    // differ, so the pruned dictionary is written. Equal sizes mean nothing was dropped, and the
    // write is spared.
    if (kept.size() != stored.size())
        store(kept);
    const QList<QString> keys = kept.keys();
    return QSet<QString>(keys.cbegin(), keys.cend());
}

void LogicNativeCatalog::markNativeUnavailable(const QString& componentKey) const {
    // The whole dictionary is read first because store replaces it; writing the new key alone
    // would lose the other marks. A key already marked takes the current version.
    QHash<QString, QString> marks = storedUnavailableNativeKeys();
    marks.insert(componentKey, currentVersion());
    store(marks);
}

QHash<QString, QString> LogicNativeCatalog::storedUnavailableNativeKeys() const {
    return defaults_.stringDictionaryEntries(unavailableKeysSetting());
}

QString LogicNativeCatalog::currentVersion() const {
    const auto installation = LogicApp::preferredInstallation(workspace_);
    // The "?" covers both a missing copy and a copy without a version, so marks made in either
    // state match each other.
    return installation && installation->version ? *installation->version : QStringLiteral("?");
}

void LogicNativeCatalog::store(const QHash<QString, QString>& marks) const {
    QVariantMap dictionary;
    for (auto it = marks.cbegin(); it != marks.cend(); ++it)
        dictionary.insert(it.key(), it.value());
    defaults_.set(unavailableKeysSetting(), dictionary);
}

} // namespace orvane::logic
