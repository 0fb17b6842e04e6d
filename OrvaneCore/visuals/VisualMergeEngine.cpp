#include "OrvaneCore/visuals/VisualMergeEngine.h"

#include "OrvaneCore/visuals/ReplaceAtomically.h"
#include "OrvaneCore/visuals/SharedVisuals.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/FileWriteError.h"
#include "platform/LimitedFile.h"
#include "platform/text/StandardStringOrder.h"
#include "platform/text/UUIDText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QUuid>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace orvane {

namespace {

constexpr qint64 maxManifestBytes = qint64(64) * 1024 * 1024;
// Keys touch disjoint files, so a few run side by side; more only fight over the disk.
constexpr unsigned maxMergeThreads = 8;

platform::FileWriteError systemError(int code, const QString& path) {
    if (code == 0)
        code = EIO;
    return platform::FileWriteError{code, path, qt_error_string(code)};
}

void createFolder(const QString& folder) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), error);
    if (error)
        throw systemError(error.value(), folder);
}

QString hiddenTemporary(const QString& folder) {
    return folder + QStringLiteral("/.") + platform::UUIDText::write(QUuid::createUuid()) + QStringLiteral(".tmp");
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and reports the error close(2) gave.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// The source copied to a hidden temporary file in `folder`, dated with the source's own time.
QString copyToTemporary(const QString& sourcePath, const QString& folder) {
    // Non-blocking, so a pipe in an edition's folder never hangs the copy.
    Descriptor source(::open(QFile::encodeName(sourcePath).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    int code = 0;
    if (source.get() < 0 || ::fstat(source.get(), &info) != 0)
        code = errno;
    else if (!S_ISREG(info.st_mode))
        code = EINVAL;
    if (code != 0)
        throw platform::FileWriteError{0, sourcePath, QStringLiteral("source illisible : ") + qt_error_string(code)};
    const QString temporary = hiddenTemporary(folder);
    const QByteArray temporaryName = QFile::encodeName(temporary);
    Descriptor target(::open(temporaryName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (target.get() < 0)
        throw systemError(errno, temporary);
    const auto fail = [&](int code) {
        ::unlink(temporaryName.constData());
        return systemError(code, temporary);
    };
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(source.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw fail(errno);
        if (got == 0)
            break;
        for (ssize_t written = 0; written < got;) {
            const ssize_t put = ::write(target.get(), buffer + written, size_t(got - written));
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
                throw fail(errno);
            written += put;
        }
    }
    if (::fsync(target.get()) != 0)
        throw fail(errno);
    if (const int code = target.close())
        throw fail(code);
    const timespec times[2] = {info.st_atim, info.st_mtim};
    // A copy left undated is only merged again later.
    (void)::utimensat(AT_FDCWD, temporaryName.constData(), times, 0);
    return temporary;
}

bool exists(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

void moveFile(const QString& from, const QString& to) {
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw systemError(errno, to);
}

// What merging one key changed, gathered apart so keys can run side by side.
struct KeyOutcome {
    VisualMergeManifest manifest; // its origins entry, and processed entries of the sources merged
    VisualMergeResult result;
};

KeyOutcome mergeKey(const QString& key, const QList<VisualMergeSourceFile>& group,
                    const std::optional<QString>& origin) {
    KeyOutcome outcome;
    if (origin)
        outcome.manifest.origins.insert(key, *origin);
    QList<VisualMergeSourceFile> sorted = group;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.stamp.mtime < b.stamp.mtime; });
    for (const VisualMergeSourceFile& source : sorted) {
        try {
            VisualMergeEngine::mergeFile(source, outcome.manifest, outcome.result);
            outcome.manifest.processed.insert(source.sourceName(), source.stamp);
        } catch (const platform::FileWriteError& error) {
            outcome.result.failures.append(source.appName + QStringLiteral(" / ") + source.fileName() +
                                           QStringLiteral(" : ") + error.description());
        }
    }
    return outcome;
}

} // namespace

std::optional<VisualMergeStamp> VisualMergeEngine::stamp(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return VisualMergeStamp{qint64(info.st_size), VisualMergeStamp::seconds(info.st_mtim)};
}

VisualMergeManifest VisualMergeEngine::readManifest() {
    const std::optional<QByteArray> data = platform::LimitedFile::read(SharedVisuals::manifestURL(), maxManifestBytes);
    return data ? VisualMergeManifest::fromJson(*data) : VisualMergeManifest{};
}

void VisualMergeEngine::writeManifest(const Manifest& manifest) {
    const QString path = SharedVisuals::manifestURL();
    if (const std::optional<QString> error = platform::AtomicFile::write(path, manifest.toJson()))
        throw platform::FileWriteError{0, path, *error};
}

VisualMergePlan VisualMergeEngine::plan() {
    const Manifest manifest = readManifest();
    const QStringList prefixes = SharedVisuals::nativeKeyPrefixes();
    Plan plan;
    for (const SharedVisuals::EditionFolder& edition : SharedVisuals::editionFolders()) {
        AppSummary summary{edition.name};
        QStringList names;
        for (const QString& name :
             QDir(edition.directory)
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted)) {
            if (name.endsWith(QLatin1StringView(".png")) && !name.startsWith(u'.'))
                names.append(name);
        }
        for (const QString& name : platform::StandardStringOrder::sorted(names)) {
            const QString key = ThumbnailStore::unescapedKey(name.chopped(4));
            if (SharedVisuals::isNativeKey(key, prefixes)) {
                ++summary.nativeCount;
                continue;
            }
            const QString url = edition.directory + name;
            const std::optional<Stamp> found = stamp(url);
            if (!found)
                continue;
            ++summary.thirdPartyCount;
            const auto merged = manifest.processed.constFind(edition.name + u'/' + name);
            if (merged != manifest.processed.cend() && *merged == *found) {
                ++summary.alreadyMergedCount;
                continue;
            }
            plan.sources.append({edition.name, url, key, *found});
        }
        plan.summaries.append(summary);
    }
    return plan;
}

VisualMergeResult VisualMergeEngine::run(const QList<SourceFile>& sources, const QList<AppSummary>& summaries,
                                         const Names& names, const QString& appName, platform::Clock& clock,
                                         const Progress& progress) {
    Result result;
    Manifest manifest = readManifest();
    try {
        createFolder(SharedVisuals::thumbnailsDirectory());
    } catch (const platform::FileWriteError& error) {
        result.failures.append(QStringLiteral("Dossier commun impossible à créer : ") + error.description());
        return result;
    }

    QHash<QString, QList<SourceFile>> groups;
    for (const SourceFile& source : sources)
        groups[source.key].append(source);
    const QStringList keys = platform::StandardStringOrder::sorted(groups.keys());
    const int total = int(keys.size());

    std::vector<KeyOutcome> outcomes(size_t(keys.size()));
    std::atomic<int> next = 0;
    int done = 0;
    std::mutex progressMutex;
    if (progress)
        progress(0, total);
    const auto work = [&] {
        for (int i = next++; i < total; i = next++) {
            const QString& key = keys[i];
            const auto origin = manifest.origins.constFind(key);
            outcomes[size_t(i)] = mergeKey(key, groups.value(key),
                                           origin != manifest.origins.cend() ? std::optional(*origin) : std::nullopt);
            // Counted under the lock, so the updates never go backwards.
            std::lock_guard lock(progressMutex);
            const int finished = ++done;
            if (progress && finished < total)
                progress(finished, total);
        }
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, maxMergeThreads);
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < std::min<unsigned>(threads, unsigned(std::max(total, 1))); ++t)
        pool.emplace_back(work);
    work();
    for (std::thread& thread : pool)
        thread.join();

    // Gathered in key order, as a run of one key after the other would have it.
    for (size_t i = 0; i < outcomes.size(); ++i) {
        KeyOutcome& outcome = outcomes[i];
        manifest.origins.remove(keys[qsizetype(i)]);
        manifest.origins.insert(outcome.manifest.origins);
        manifest.processed.insert(outcome.manifest.processed);
        result.replaced += outcome.result.replaced;
        result.identical += outcome.result.identical;
        result.conflicts.append(outcome.result.conflicts);
        result.failures.append(outcome.result.failures);
    }
    if (progress)
        progress(total, total);

    const QString shared = SharedVisuals::thumbnailsDirectory();
    for (const QString& key : keys) {
        if (exists(shared + ThumbnailStore::escapedKey(key) + QStringLiteral(".png")))
            ++result.kept[manifest.origins.value(key, SharedVisuals::folderName())];
    }
    try {
        writeManifest(manifest);
    } catch (const platform::FileWriteError& error) {
        result.failures.append(QStringLiteral("fusion.json non enregistré : ") + error.description());
    }
    try {
        result.reportURL = writeReport(summaries, names, result, appName, clock.date());
    } catch (const platform::FileWriteError&) {
        // The alert then offers no report.
    }
    return result;
}

void VisualMergeEngine::mergeFile(const SourceFile& source, Manifest& manifest, Result& result) {
    const QString sharedFolder = SharedVisuals::thumbnailsDirectory();
    const QString sharedName = ThumbnailStore::escapedKey(source.key) + QStringLiteral(".png");
    const QString sharedPath = sharedFolder + sharedName;
    const std::optional<Stamp> sharedStamp = stamp(sharedPath);
    if (!sharedStamp) {
        copyPreservingDate(source, sharedPath);
        manifest.origins.insert(source.key, source.appName);
        return;
    }
    const Comparison comparison = compare(source.url, sharedPath);
    if (comparison.identical) {
        ++result.identical;
        return;
    }
    const QString sharedApp = manifest.origins.value(source.key, SharedVisuals::folderName());
    Conflict conflict{.key = source.key,
                      .kind = comparison.kind,
                      .pixelRatio = comparison.pixelRatio,
                      .meanDifference = comparison.meanDifference};
    if (source.stamp.mtime <= sharedStamp->mtime) {
        const QString folder = SharedVisuals::conflictsDirectory() + conflictFolderName(source.appName) + u'/';
        createFolder(folder);
        const QString aside = uniqueURL(folder, source.fileName());
        copyPreservingDate(source, aside);
        conflict.keptApp = sharedApp;
        conflict.keptDate = sharedStamp->mtime;
        conflict.keptSize = comparison.sharedSize;
        conflict.setAsideApp = source.appName;
        conflict.setAsideDate = source.stamp.mtime;
        conflict.setAsideSize = comparison.sourceSize;
        conflict.setAsidePath = relativePath(aside);
    } else {
        const QString folder = SharedVisuals::conflictsDirectory() + conflictFolderName(sharedApp) + u'/';
        createFolder(folder);
        // The new picture is in the shared folder before the old one leaves it, so a failed copy
        // leaves the old one in place.
        const QString temporary = copyToTemporary(source.url, sharedFolder);
        const QString aside = uniqueURL(folder, sharedName);
        try {
            moveFile(sharedPath, aside);
        } catch (...) {
            QFile::remove(temporary);
            throw;
        }
        try {
            replaceAtomically(sharedPath, temporary);
        } catch (...) {
            ::rename(QFile::encodeName(aside).constData(), QFile::encodeName(sharedPath).constData());
            throw;
        }
        manifest.origins.insert(source.key, source.appName);
        ++result.replaced;
        conflict.keptApp = source.appName;
        conflict.keptDate = source.stamp.mtime;
        conflict.keptSize = comparison.sourceSize;
        conflict.setAsideApp = sharedApp;
        conflict.setAsideDate = sharedStamp->mtime;
        conflict.setAsideSize = comparison.sharedSize;
        conflict.setAsidePath = relativePath(aside);
    }
    result.conflicts.append(conflict);
}

void VisualMergeEngine::copyPreservingDate(const SourceFile& source, const QString& target) {
    replaceAtomically(target, copyToTemporary(source.url, QFileInfo(target).path()));
}

QString VisualMergeEngine::uniqueURL(const QString& folder, const QString& fileName) {
    const QString base = folder.endsWith(u'/') ? folder : folder + u'/';
    QString candidate = base + fileName;
    const QFileInfo name(fileName);
    const QString stem = name.completeBaseName();
    const QString suffix = name.suffix();
    for (int k = 2; exists(candidate); ++k)
        candidate = base + stem + QStringLiteral(" (%1).").arg(k) + suffix;
    return candidate;
}

QString VisualMergeEngine::relativePath(const QString& path) {
    const QString root = QDir::cleanPath(SharedVisuals::rootDirectory()) + u'/';
    const QString clean = QDir::cleanPath(path);
    return clean.startsWith(root) ? clean.mid(root.size()) : clean;
}

QString VisualMergeEngine::conflictFolderName(const QString& appName) {
    if (appName.isEmpty() || appName.contains(u'/') || appName.contains(QChar(0)) || appName == u"." ||
        appName == u"..")
        return SharedVisuals::folderName();
    return appName;
}

QString VisualMergeEngine::displayPath(const QString& path) {
    const QString home = QDir::cleanPath(platform::AppPaths::shared().home);
    if (!home.isEmpty() && home != u"/" && (path == home || path.startsWith(home + u'/')))
        return u'~' + path.mid(home.size());
    return path;
}

} // namespace orvane
