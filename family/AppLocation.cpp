/*
 * Sorts application paths into kinds of place and answers questions about each kind. The URL
 * constructor resolves symbolic links, then leaves the decision to `classify`, which compares text
 * only and takes the first rule that matches. Rank, refusal and label depend on the resulting
 * value alone.
 */
#include "family/AppLocation.h"

#include <QFileInfo>

namespace orvane::family {

namespace {

// The path with symbolic links resolved; a path that does not exist stays as it is.
QString resolved(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

} // namespace

// All three paths are resolved, because the prefix tests would fail if the home folder were a link
// followed on one side only.
AppLocation::AppLocation(const QUrl& url, const platform::AppPaths& paths)
    : AppLocation(classify(resolved(url.toLocalFile()), resolved(paths.home), resolved(paths.systemRoot))) {}

// Ranks 3 and 4 are exactly the places `isRefused` names; keep the two in step when adding a case.
int AppLocation::sortRank() const {
    switch (value_) {
    case applications:
        return 0;
    case userApplications:
        return 1;
    case other:
        return 2;
    case desktop:
    case downloads:
    case derivedData:
    case translocated:
        return 3;
    case trash:
        return 4;
    }
    // No enumerator gets here; a value outside the enumeration would rank like `other`.
    return 2;
}

bool AppLocation::isApplications() const {
    return value_ == applications || value_ == userApplications;
}

bool AppLocation::isRefused() const {
    return value_ == desktop || value_ == downloads || value_ == derivedData || value_ == translocated ||
           value_ == trash;
}

QString AppLocation::label() const {
    switch (value_) {
    case applications:
        return QStringLiteral("Applications");
    case userApplications:
        return QStringLiteral("Applications (dossier personnel)");
    case desktop:
        return QStringLiteral("Bureau");
    case downloads:
        return QStringLiteral("Téléchargements");
    case derivedData:
        return QStringLiteral("DerivedData (build Xcode)");
    case translocated:
        return QStringLiteral("copie isolée par Gatekeeper");
    case trash:
        return QStringLiteral("Corbeille");
    case other:
        return QStringLiteral("autre dossier");
    }
    return {};
}

AppLocation AppLocation::classify(const QString& path, const QString& home, const QString& systemRoot) {
    // The final slash lets a folder match its own rule and keeps "/ApplicationsOld" from matching
    // "/Applications/".
    const QString p = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
    const QString h = home.endsWith(QLatin1Char('/')) ? home.chopped(1) : home;
    // The root "/" shrinks to the empty text, so the prefix tested below is "/Applications/", not
    // "//Applications/".
    QString root = systemRoot;
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);

    // Besides the macOS trashes, the freedesktop ones: the home trash and a volume's .Trash-<uid>.
    if (p.contains(QLatin1String("/.Trash/")) || p.contains(QLatin1String("/.Trashes/")) ||
        p.contains(QLatin1String("/.Trash-")) || p.startsWith(h + QLatin1String("/.local/share/Trash/")))
        return trash;
    if (p.contains(QLatin1String("/AppTranslocation/")))
        return translocated;
    // Stands before the folder rules, so Desktop/X/Build/Products/X.app in the home folder counts
    // as a build, not a desktop copy.
    if (p.contains(QLatin1String("/DerivedData/")) || p.contains(QLatin1String("/Build/Products/")) ||
        p.contains(QLatin1String("/Library/Developer/Xcode/")))
        return derivedData;
    if (p.startsWith(h + QLatin1String("/Desktop/")))
        return desktop;
    if (p.startsWith(h + QLatin1String("/Downloads/")))
        return downloads;
    // Tested before the user's folder, so this one wins when home and system root are the same.
    if (p.startsWith(root + QLatin1String("/Applications/")))
        return applications;
    if (p.startsWith(h + QLatin1String("/Applications/")))
        return userApplications;
    return other;
}

} // namespace orvane::family
