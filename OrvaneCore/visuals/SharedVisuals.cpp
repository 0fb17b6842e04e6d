/*
 * Builds the shared paths as text, tells native picture keys from shared ones by their prefix, and
 * finds the installed editions by listing Application Support. The folder paths are joined onto
 * rootDirectory(), so its closing slash must stay. The names and the description of the other apps
 * both come from editionFolders(), minus the running app.
 */
#include "OrvaneCore/visuals/SharedVisuals.h"

#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/NativePluginCatalog.h"
#include "OrvaneCore/model/Orvane.h"
#include "platform/AppPaths.h"
#include "platform/text/StandardStringOrder.h"

#include <QDir>

namespace orvane {

QString SharedVisuals::rootDirectory() {
    const QString& support =
        platform::AppPaths::writable(platform::AppPaths::shared().applicationSupport, "applicationSupport");
    return QDir(support).filePath(folderName()) + u'/';
}

QString SharedVisuals::thumbnailsDirectory() {
    return rootDirectory() + QStringLiteral("Thumbnails/");
}

QString SharedVisuals::conflictsDirectory() {
    return rootDirectory() + QStringLiteral("Conflits-fusion/");
}

QString SharedVisuals::manifestURL() {
    return rootDirectory() + QStringLiteral("fusion.json");
}

QString SharedVisuals::lockURL() {
    return rootDirectory() + QStringLiteral(".fusion.lock");
}

QStringList SharedVisuals::nativeKeyPrefixes() {
    QStringList prefixes = {QStringLiteral("logic-"), QStringLiteral("live-"), QStringLiteral("luna-"),
                            QStringLiteral("native-")};
    // A driver may have no catalogue. A prefix already among the four fixed ones is not added
    // twice.
    if (const auto catalog = Orvane::driver()->nativeCatalog()) {
        const QString prefix = catalog->keyPrefix();
        if (!prefixes.contains(prefix))
            prefixes.append(prefix);
    }
    return prefixes;
}

bool SharedVisuals::isNativeKey(const QString& key) {
    return isNativeKey(key, nativeKeyPrefixes());
}

bool SharedVisuals::isNativeKey(const QString& key, const QStringList& prefixes) {
    // An empty prefix is skipped: it would match every key, and front() needs at least one
    // character.
    for (const QString& prefix : prefixes) {
        // The first character settles nearly every key of a large rescan.
        if (!prefix.isEmpty() && key.startsWith(prefix.front()) && key.startsWith(prefix))
            return true;
    }
    return false;
}

QList<SharedVisuals::EditionFolder> SharedVisuals::editionFolders() {
    const QDir support(platform::AppPaths::shared().applicationSupport);
    QStringList names;
    for (const QString& name :
         support.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted)) {
        // The ending is compared with its case. It keeps "AbletonOrvane" and leaves out
        // "OrvaneShared", the shared folder itself.
        if (name.endsWith(QLatin1StringView("Orvane")))
            names.append(name);
    }
    QList<EditionFolder> folders;
    for (const QString& name : platform::StandardStringOrder::sorted(names))
        folders.append({name, support.filePath(name) + QStringLiteral("/Thumbnails/")});
    return folders;
}

QStringList SharedVisuals::otherAppNames() {
    const QString running = Orvane::appName();
    QStringList names;
    for (const EditionFolder& folder : editionFolders()) {
        // The running edition is recognised by its folder name, which must therefore equal
        // appName().
        if (folder.name != running)
            names.append(folder.name);
    }
    return names;
}

QString SharedVisuals::otherAppsDescription() {
    const QStringList names = otherAppNames();
    if (names.isEmpty())
        return QStringLiteral("les autres apps Orvane");
    if (names.size() == 1)
        return names.first();
    // With A, B and C, first(2) joins into "A, B", then " et " and "C" follow; with two names the
    // join adds no comma.
    return names.first(names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" et ") + names.last();
}

} // namespace orvane
