#include "platform/ComponentBundles.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace orvane::platform {

QString ComponentBundles::systemFolder(const AppPaths& paths) {
    return paths.system(QStringLiteral("/Library/Audio/Plug-Ins/Components"));
}

QString ComponentBundles::userFolder(const AppPaths& paths) {
    return paths.inHome(QStringLiteral("Library/Audio/Plug-Ins/Components"));
}

QStringList ComponentBundles::list(const QString& folder) {
    const QDir dir(folder);
    // Without QDir::Hidden, names beginning with a dot are left out.
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    QStringList paths;
    for (const QString& name : names) {
        const qsizetype dot = name.lastIndexOf(u'.');
        if (dot >= 0 && QStringView(name).sliced(dot + 1).compare(u"component", Qt::CaseInsensitive) == 0)
            paths.append(dir.filePath(name));
    }
    return paths;
}

namespace {

struct ScanCache {
    QHash<QString, std::optional<Bundle>> bundles; // by clean path
    qint64 bytes = 0;
};

thread_local ScanCache* currentScan = nullptr;

} // namespace

ComponentBundles::ScanScope::ScanScope() : owns_(currentScan == nullptr) {
    if (owns_)
        currentScan = new ScanCache;
}

ComponentBundles::ScanScope::~ScanScope() {
    if (owns_) {
        delete currentScan;
        currentScan = nullptr;
    }
}

std::optional<Bundle> ComponentBundles::read(const QString& bundlePath) {
    if (!currentScan)
        return Bundle::read(bundlePath, maxInfoPlistBytes);
    const QString path = QDir::cleanPath(bundlePath);
    const auto found = currentScan->bundles.constFind(path);
    if (found != currentScan->bundles.constEnd())
        return *found;
    const std::optional<Bundle> bundle = Bundle::read(path, maxInfoPlistBytes);
    const qint64 cost = bundle ? QFileInfo(path + QStringLiteral("/Contents/Info.plist")).size() : 0;
    if (currentScan->bytes + cost <= maxScopeBytes) {
        currentScan->bytes += cost;
        currentScan->bundles.insert(path, bundle);
    }
    return bundle;
}

} // namespace orvane::platform
