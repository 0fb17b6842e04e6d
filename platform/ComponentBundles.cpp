#include "platform/ComponentBundles.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <dirent.h>

namespace orvane::platform {

QString ComponentBundles::systemFolder(const AppPaths& paths) {
    return paths.system(QStringLiteral("/Library/Audio/Plug-Ins/Components"));
}

QString ComponentBundles::userFolder(const AppPaths& paths) {
    return paths.inHome(QStringLiteral("Library/Audio/Plug-Ins/Components"));
}

QStringList ComponentBundles::list(const QString& folder) {
    // As QDir::entryList would list them (every kind of entry, hidden ones left out, sorted by
    // name), without the file information it makes for each entry.
    const QDir dir(folder);
    DIR* stream = ::opendir(QFile::encodeName(dir.path()).constData());
    if (!stream)
        return {};
    QStringList names;
    while (const dirent* entry = ::readdir(stream)) {
        if (entry->d_name[0] == '.')
            continue;
        QString name = QFile::decodeName(entry->d_name);
        const qsizetype dot = name.lastIndexOf(u'.');
        if (dot >= 0 && QStringView(name).sliced(dot + 1).compare(u"component", Qt::CaseInsensitive) == 0)
            names.append(std::move(name));
    }
    ::closedir(stream);
    std::sort(names.begin(), names.end());
    QStringList paths;
    paths.reserve(names.size());
    for (const QString& name : names)
        paths.append(dir.filePath(name));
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
    qint64 fileBytes = 0;
    const std::optional<Bundle> bundle = Bundle::read(path, maxInfoPlistBytes, &fileBytes);
    const qint64 cost = bundle ? fileBytes : 0;
    if (currentScan->bytes + cost <= maxScopeBytes) {
        currentScan->bytes += cost;
        currentScan->bundles.insert(path, bundle);
    }
    return bundle;
}

} // namespace orvane::platform
