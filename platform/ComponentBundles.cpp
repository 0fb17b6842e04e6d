/*
 * Lists component bundles and reads their property lists, with a per-thread cache that lives as
 * long as the outermost ScanScope. list() and read() look in that cache first and fill it on a
 * miss; without a scope they go to the disk on each call. readAhead() fills the same cache in
 * bulk, so it has to run inside the scope and before the read() calls it is to speed up.
 */
#include "platform/ComponentBundles.h"

#include "platform/Bundle.h"
#include "platform/SpreadWork.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <dirent.h>
#include <vector>

namespace orvane::platform {

QString ComponentBundles::systemFolder(const AppPaths& paths) {
    return paths.system(QStringLiteral("/Library/Audio/Plug-Ins/Components"));
}

QString ComponentBundles::userFolder(const AppPaths& paths) {
    return paths.inHome(QStringLiteral("Library/Audio/Plug-Ins/Components"));
}

namespace {

struct ScanCache {
    QHash<QString, QStringList> listings;                           // by folder, as given
    QHash<QString, std::shared_ptr<const ComponentBundle>> bundles; // by clean path
    qint64 bytes = 0;
};

thread_local ScanCache* currentScan = nullptr;

QStringList listed(const QString& folder) {
    // As QDir::entryList would list them (every kind of entry, hidden ones left out, sorted by
    // name), without the file information it makes for each entry.
    const QDir dir(folder);
    DIR* stream = ::opendir(QFile::encodeName(dir.path()).constData());
    if (!stream)
        return {};
    std::vector<QString> names;
    while (const dirent* entry = ::readdir(stream)) {
        if (entry->d_name[0] == '.')
            continue;
        QString name = QFile::decodeName(entry->d_name);
        const qsizetype dot = name.lastIndexOf(u'.');
        // The extension starts after the last dot: "Reverb.v2.Component" matches, a plain
        // "component" does not.
        if (dot >= 0 && QStringView(name).sliced(dot + 1).compare(u"component", Qt::CaseInsensitive) == 0)
            names.push_back(std::move(name));
    }
    ::closedir(stream);
    // readdir gives no useful order, so the names are sorted here; the comparison is
    // case-sensitive, putting "Zeta" before "alpha".
    std::sort(names.begin(), names.end());
    QStringList paths;
    paths.reserve(qsizetype(names.size()));
    for (const QString& name : names)
        paths.append(dir.filePath(name));
    return paths;
}

} // namespace

QStringList ComponentBundles::list(const QString& folder) {
    if (!currentScan)
        return listed(folder);
    const auto found = currentScan->listings.constFind(folder);
    if (found != currentScan->listings.constEnd())
        return *found;
    // An empty result is stored too, so a folder that could not be opened is not tried again
    // within the scope.
    return *currentScan->listings.insert(folder, listed(folder));
}

// Only the scope that finds no cache creates and owns one. The pointer is thread-local, so a scope
// must end on the thread that opened it, and the owner must outlive the scopes nested in it.
ComponentBundles::ScanScope::ScanScope() : owns_(currentScan == nullptr) {
    if (owns_)
        currentScan = new ScanCache;
}

ComponentBundles::ScanScope::~ScanScope() {
    if (!owns_)
        return;
    delete currentScan;
    currentScan = nullptr;
}

namespace {

// Read and parsed, and the dictionary dropped on the thread that parsed it.
std::shared_ptr<const ComponentBundle> readBundle(const QString& path, qint64* fileBytes) {
    const std::optional<Bundle> bundle = Bundle::read(path, ComponentBundles::maxInfoPlistBytes, fileBytes);
    if (!bundle)
        return nullptr;
    return std::make_shared<const ComponentBundle>(ComponentBundle::of(bundle->info));
}

// Keeps what was read while the scope's budget allows.
void keep(ScanCache& scan, const QString& path, const std::shared_ptr<const ComponentBundle>& bundle,
          qint64 fileBytes) {
    // A failed read is kept as a null entry at no cost, which spares a second attempt in the same
    // scope.
    const qint64 cost = bundle ? fileBytes : 0;
    // A bundle that does not fit is passed over without closing the cache to smaller ones: with 60
    // MiB kept, a file of 8 MiB is left out, but a later one of 4 MiB still goes in.
    if (scan.bytes + cost <= ComponentBundles::maxScopeBytes) {
        scan.bytes += cost;
        scan.bundles.insert(path, bundle);
    }
}

} // namespace

std::shared_ptr<const ComponentBundle> ComponentBundles::read(const QString& bundlePath) {
    if (!currentScan)
        return readBundle(bundlePath, nullptr);
    // Keys are clean paths: a path found as it is needs no cleaning.
    if (const auto found = currentScan->bundles.constFind(bundlePath); found != currentScan->bundles.constEnd())
        return *found;
    const QString path = QDir::cleanPath(bundlePath);
    const auto found = currentScan->bundles.constFind(path);
    if (found != currentScan->bundles.constEnd())
        return *found;
    qint64 fileBytes = 0;
    std::shared_ptr<const ComponentBundle> bundle = readBundle(path, &fileBytes);
    keep(*currentScan, path, bundle, fileBytes);
    return bundle;
}

void ComponentBundles::readAhead(const QStringList& bundlePaths) {
    if (!currentScan)
        return;
    QStringList pending;
    for (const QString& bundlePath : bundlePaths) {
        if (!currentScan->bundles.contains(bundlePath))
            pending.append(bundlePath);
    }
    struct Read {
        QString path;
        std::shared_ptr<const ComponentBundle> bundle;
        qint64 fileBytes = 0;
    };
    std::vector<Read> reads(std::size_t(pending.size()));
    // Each call writes only to its own element of the presized vector, so the calls need no lock.
    // The cache is left alone until they are done, since currentScan is a separate variable on
    // every thread.
    SpreadWork::forEach(reads.size(), 64, [&, &pending = std::as_const(pending)](std::size_t i) {
        reads[i].path = QDir::cleanPath(pending[qsizetype(i)]);
        reads[i].bundle = readBundle(reads[i].path, &reads[i].fileBytes);
    });
    currentScan->bundles.reserve(currentScan->bundles.size() + qsizetype(reads.size()));
    for (const Read& read : reads) {
        // Two spellings, such as "/a//X.component" and "/a/X.component", clean to one key;
        // skipping the second keeps its bytes from being counted twice.
        if (!currentScan->bundles.contains(read.path))
            keep(*currentScan, read.path, read.bundle, read.fileBytes);
    }
}

} // namespace orvane::platform
