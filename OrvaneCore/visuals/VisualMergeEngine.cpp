/*
 * Finds edition pictures that are new or changed since the last merge and brings them into the
 * shared folder, setting the loser of a disagreement aside. plan() compares file stamps with the
 * manifest, and run() takes its sources, groups them by key and merges the keys on several
 * threads, with no manifest change until the threads have joined. New bytes go into a hidden
 * temporary file and then take their name by a rename, both announced to the journal beforehand.
 * Helpers throw FileWriteError, which mergeKey turns into a failure line so the other sources
 * still get their turn. The journal goes away once the manifest is saved.
 */
#include "OrvaneCore/visuals/VisualMergeEngine.h"

#include "OrvaneCore/visuals/ReplaceAtomically.h"
#include "OrvaneCore/visuals/SharedVisuals.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "OrvaneCore/visuals/VisualMergeJournal.h"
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
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace orvane {

namespace {

// Ceiling for readOwnFile, 67,108,864 bytes, passed on as the read limit.
constexpr qint64 maxManifestBytes = qint64(64) * 1024 * 1024;
// Keys touch disjoint files, so a few run side by side; more only fight over the disk.
constexpr unsigned maxMergeThreads = 8;

// The system's reason in French: the failure lines are shown to the user as they stand.
QString reasonText(int code) {
    // Codes that tell the user the same thing share a sentence, as EACCES and EPERM do.
    switch (code) {
    case ENOENT:
        return QStringLiteral("fichier ou dossier introuvable");
    case ENOTDIR:
        return QString::fromUtf8("un élément du chemin n'est pas un dossier");
    case EISDIR:
        return QStringLiteral("un dossier porte ce nom");
    case EEXIST:
        return QString::fromUtf8("un fichier porte déjà ce nom");
    case ENOTEMPTY:
        return QStringLiteral("un dossier non vide porte ce nom");
    case ENAMETOOLONG:
        return QStringLiteral("nom trop long");
    case ELOOP:
        return QStringLiteral("trop de liens symboliques");
    case EACCES:
    case EPERM:
        return QString::fromUtf8("autorisation refusée");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("espace disque insuffisant");
    case EROFS:
        return QStringLiteral("volume en lecture seule");
    // Also the code copyToTemporary picks itself for a source that opens but is a folder, pipe or
    // device, hence a wording about the file rather than about an argument.
    case EINVAL:
        return QStringLiteral("pas un fichier ordinaire");
    case EXDEV:
        return QStringLiteral("sur un autre volume");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("trop de fichiers ouverts");
    case EBUSY:
    case ETXTBSY:
        return QString::fromUtf8("fichier occupé");
    case EFBIG:
        return QStringLiteral("fichier trop grand");
    case EIO:
        return QStringLiteral("erreur de lecture ou d'écriture du disque");
    default:
        // An unlisted code keeps its number, so the cause can still be looked up.
        return QString::fromUtf8("erreur système %1").arg(code);
    }
}

platform::FileWriteError systemError(int code, const QString& path) {
    // describe() takes code 0 to mean a finished sentence; an unknown system error must not pass
    // for one, so it becomes an I/O error.
    if (code == 0)
        code = EIO;
    return platform::FileWriteError{code, path, reasonText(code)};
}

// Makes the missing parents too; a folder already there is no error.
void createFolder(const QString& folder) {
    // With an error_code the library reports instead of throwing its own exception type, which
    // mergeKey and run() would not catch.
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), error);
    // Named without its last slash, so the message shows the folder's name.
    if (error)
        throw systemError(error.value(), QDir::cleanPath(folder));
}

// Named inside the destination folder so that the final rename stays on one volume, since
// rename(2) cannot cross volumes. The fresh UUID keeps copies made side by side from meeting on
// one name.
QString hiddenTemporary(const QString& folder) {
    return folder + QStringLiteral("/.") + platform::UUIDText::write(QUuid::createUuid()) + QStringLiteral(".tmp");
}

// Owns one file descriptor and closes it on scope exit, exceptions included. A negative number,
// from a failed open, is accepted: callers test get() and the destructor leaves it alone. Not
// copyable, as two owners would close the same number twice.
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
        // Forgotten at once, even after an error: another merge thread may be given the same
        // number next, and the destructor would close that thread's file.
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// The source copied to a hidden temporary file in `folder`, dated with the source's own time. The
// journal knows of the temporary before it exists, so a killed run's is removed by the next.
QString copyToTemporary(const QString& sourcePath, const QString& folder, VisualMergeJournal& journal) {
    // Non-blocking, so a pipe in an edition's folder never hangs the copy.
    Descriptor source(::open(QFile::encodeName(sourcePath).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    int code = 0;
    // Asked of the open descriptor rather than the path, so the type and dates belong to the very
    // file being read even if the name changes hands meanwhile.
    if (source.get() < 0 || ::fstat(source.get(), &info) != 0)
        code = errno;
    else if (!S_ISREG(info.st_mode))
        code = EINVAL;
    // Thrown with code 0 because the sentence is already complete; describe() then shows it as it
    // stands instead of rebuilding the reason from the code.
    if (code != 0)
        throw platform::FileWriteError{0, sourcePath, QStringLiteral("source illisible : ") + reasonText(code)};
    const QString temporary = hiddenTemporary(folder);
    journal.temporary(temporary);
    const QByteArray temporaryName = QFile::encodeName(temporary);
    // O_EXCL makes the open fail if the name exists, links included, so the copy cannot write over
    // another file.
    Descriptor target(::open(temporaryName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (target.get() < 0)
        throw systemError(errno, temporary);
    // Drops the unfinished copy and builds the error to throw. The code comes in as an argument,
    // so errno is read before unlink can change it.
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
        // write may take fewer bytes than offered. With 65536 read and 40000 accepted, the next
        // turn offers the remaining 25536 from where it stopped.
        for (ssize_t written = 0; written < got;) {
            const ssize_t put = ::write(target.get(), buffer + written, size_t(got - written));
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
                throw fail(errno);
            written += put;
        }
    }
    // The bytes must reach the disk before the caller renames the file; otherwise a power cut
    // could leave the final name on a picture with missing content.
    if (::fsync(target.get()) != 0)
        throw fail(errno);
    // Some file systems report a failed write only on closing, so this result counts as much as
    // those of write.
    if (const int code = target.close())
        throw fail(code);
    // Set after the last write, which would itself change the date. The modification time matters
    // later: mergeFile reads it from the shared picture to decide which of two is newer.
    const timespec times[2] = {info.st_atim, info.st_mtim};
    // A copy left undated is only merged again later.
    (void)::utimensat(AT_FDCWD, temporaryName.constData(), times, 0);
    // From here the file is the caller's, to rename into place or remove.
    return temporary;
}

// Looks at the name itself without following it, so a link to nothing still counts as taken.
bool exists(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// rename(2) silently replaces an existing file, so the caller must have checked that the
// destination is free. The error names the destination.
void moveFile(const QString& from, const QString& to) {
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw systemError(errno, to);
}

// Whether `candidate`, a regular file, holds exactly the bytes of `picture`.
bool sameBytes(const QString& candidate, const QString& picture) {
    struct stat info {};
    if (::lstat(QFile::encodeName(candidate).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    Descriptor a(::open(QFile::encodeName(candidate).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    Descriptor b(::open(QFile::encodeName(picture).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat first {};
    struct stat second {};
    // Different sizes settle the answer before any content is read.
    if (a.get() < 0 || b.get() < 0 || ::fstat(a.get(), &first) != 0 || ::fstat(b.get(), &second) != 0 ||
        !S_ISREG(first.st_mode) || !S_ISREG(second.st_mode) || first.st_size != second.st_size)
        return false;
    static constexpr size_t block = 1 << 16;
    std::vector<char> left(block), right(block);
    // Two empty files skip the loop and count as the same.
    for (off_t offset = 0; offset < first.st_size;) {
        const ssize_t got = ::pread(a.get(), left.data(), block, offset);
        // A read error, or a file that shrank since its size was taken, counts as different.
        // uniqueURL then moves on to another name instead of relying on a match it could not
        // confirm.
        if (got <= 0 || ::pread(b.get(), right.data(), size_t(got), offset) != got ||
            std::memcmp(left.data(), right.data(), size_t(got)) != 0)
            return false;
        offset += got;
    }
    return true;
}

// Puts the source's copy in its key's shared place. The journal learns whose copy it is before the
// rename, with the copy's stamp, so a killed run's origin holds exactly when the copy got there.
void placeShared(const VisualMergeSourceFile& source, const QString& temporary, const QString& sharedPath,
                 VisualMergeJournal& journal) {
    journal.placed(source.key, source.appName, source.stamp);
    replaceAtomically(sharedPath, temporary);
}

// What merging one key changed, gathered apart so keys can run side by side.
struct KeyOutcome {
    VisualMergeManifest manifest; // its origins entry, and processed entries of the sources merged
    VisualMergeResult result;
};

// Merges one key's sources in turn, each against what the previous one left in the shared folder.
// With nothing shared yet and sources dated 100 and 200 that differ, the first is placed, then the
// second replaces it and the first is set aside.
KeyOutcome mergeKey(const QString& key, const QList<VisualMergeSourceFile>& group, const std::optional<QString>& origin,
                    VisualMergeJournal& journal) {
    KeyOutcome outcome;
    // Seeds the outcome so mergeFile can name the edition whose picture is already shared.
    if (origin)
        outcome.manifest.origins.insert(key, *origin);
    QList<VisualMergeSourceFile> sorted = group;
    // Oldest first, so the newest ends up shared. The sort is stable because equal dates favour
    // the picture already in place, which makes the earlier source in the list win.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.stamp.mtime < b.stamp.mtime; });
    for (const VisualMergeSourceFile& source : sorted) {
        try {
            VisualMergeEngine::mergeFile(source, outcome.manifest, outcome.result, journal);
            // Reached only when the merge went through. A source that failed stays unrecorded, so
            // its stamp does not match and the next plan offers it again.
            outcome.manifest.processed.insert(source.sourceName(), source.stamp);
            journal.merged(source.sourceName(), source.stamp);
        } catch (const platform::FileWriteError& error) {
            outcome.result.failures.append(source.appName + QStringLiteral(" / ") + source.fileName() +
                                           QStringLiteral(" : ") + VisualMergeEngine::describe(error));
        }
    }
    return outcome;
}

} // namespace

// Follows links, so a link to a picture gets the size and date of its target; a broken link or a
// folder gives none.
std::optional<VisualMergeStamp> VisualMergeEngine::stamp(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return VisualMergeStamp{qint64(info.st_size), VisualMergeStamp::seconds(info.st_mtim)};
}

std::optional<QByteArray> VisualMergeEngine::readOwnFile(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    // Checked again on the open file, should the name change meanwhile.
    return platform::LimitedFile::read(path, maxManifestBytes);
}

namespace {

// The saved manifest alone, empty when there is no readable file. run() needs the journal's
// records apart, since it also uses them to clean up and to open its own journal.
VisualMergeManifest readManifestFile() {
    const std::optional<QByteArray> data = VisualMergeEngine::readOwnFile(SharedVisuals::manifestURL());
    return data ? VisualMergeManifest::fromJson(*data) : VisualMergeManifest{};
}

} // namespace

VisualMergeManifest VisualMergeEngine::readManifest() {
    Manifest manifest = readManifestFile();
    // Sources a killed run had finished thus count as processed, and plan() does not offer them
    // again.
    VisualMergeJournal::foldInto(VisualMergeJournal::read(), manifest);
    return manifest;
}

void VisualMergeEngine::writeManifest(const Manifest& manifest) {
    if (std::optional<platform::FileWriteError> error =
            platform::AtomicFile::replace(SharedVisuals::manifestURL(), manifest.toJson()))
        throw *error;
}

// Lists what remains to merge without writing anything. An edition with 10 third-party pictures, 7
// of them unchanged since their merge, gives thirdPartyCount 10, alreadyMergedCount 7 and 3
// sources.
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
            // The test is case-sensitive, and dot files are left out even when they end in ".png".
            if (name.endsWith(QLatin1StringView(".png")) && !name.startsWith(u'.'))
                names.append(name);
        }
        // The folder is listed unsorted, so sorting here makes the plan's order independent of the
        // file system.
        for (const QString& name : platform::StandardStringOrder::sorted(names)) {
            // Drops the four characters of ".png" before undoing the file name's escaping.
            const QString key = ThumbnailStore::unescapedKey(name.chopped(4));
            if (SharedVisuals::isNativeKey(key, prefixes)) {
                ++summary.nativeCount;
                continue;
            }
            const QString url = edition.directory + name;
            const std::optional<Stamp> found = stamp(url);
            // A folder named like a picture or a broken link is passed over and not counted.
            if (!found)
                continue;
            ++summary.thirdPartyCount;
            // This text must stay equal to what sourceName() gives, as mergeKey records merged
            // sources under that name; a mismatch would make finished pictures look new.
            const auto merged = manifest.processed.constFind(edition.name + u'/' + name);
            // The whole stamp must match, so a picture saved again under the same name is offered
            // anew even if its size did not change.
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
    // Read before the new journal is opened, because these records serve three times: to complete
    // the manifest, to find leftover temporaries and to start that journal.
    const VisualMergeJournal::Records left = VisualMergeJournal::read();
    Manifest manifest = readManifestFile();
    VisualMergeJournal::foldInto(left, manifest);
    try {
        createFolder(SharedVisuals::thumbnailsDirectory());
    } catch (const platform::FileWriteError& error) {
        result.failures.append(QStringLiteral("Dossier commun impossible à créer : ") + describe(error));
        // Without the folder nothing can be copied, so the run ends here with no report and the
        // earlier journal untouched.
        return result;
    }
    // What a killed run left: its copies that never took their place, its manifest's temporary.
    VisualMergeJournal::removeTemporaries(left);
    platform::AtomicFile::removeStaleTemporaries(SharedVisuals::rootDirectory());
    VisualMergeJournal journal(left);

    // The sources of one key share a destination file and an origin, so they must stay together on
    // one thread.
    QHash<QString, QList<SourceFile>> groups;
    for (const SourceFile& source : sources)
        groups[source.key].append(source);
    const QStringList keys = platform::StandardStringOrder::sorted(groups.keys());
    const int total = int(keys.size());

    // Sized before the threads start: each index has its own slot, which lets threads store
    // outcomes without a lock.
    std::vector<KeyOutcome> outcomes(size_t(keys.size()));
    std::atomic<int> next = 0;
    int done = 0;
    std::mutex progressMutex;
    if (progress)
        progress(0, total);
    const auto work = [&] {
        // The atomic counter hands each index to one thread. The keys, groups and manifest are
        // only read while the threads work.
        for (int i = next++; i < total; i = next++) {
            const QString& key = keys[i];
            const auto origin = manifest.origins.constFind(key);
            outcomes[size_t(i)] =
                mergeKey(key, groups.value(key),
                         origin != manifest.origins.cend() ? std::optional(*origin) : std::nullopt, journal);
            // Counted under the lock, so the updates never go backwards.
            std::lock_guard lock(progressMutex);
            const int finished = ++done;
            // The last count is held back until the outcomes are gathered, so the full total is
            // announced once, after the threads have joined.
            if (progress && finished < total)
                progress(finished, total);
        }
    };
    // hardware_concurrency may answer 0 when it does not know; the clamp turns that into 1.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, maxMergeThreads);
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread works too: 8 threads allowed and 3 keys start 2
    // extra ones. With no keys, none is started.
    for (unsigned t = 1; t < std::min<unsigned>(threads, unsigned(std::max(total, 1))); ++t)
        pool.emplace_back(work);
    work();
    for (std::thread& thread : pool)
        thread.join();

    // Gathered in key order, as a run of one key after the other would have it.
    for (size_t i = 0; i < outcomes.size(); ++i) {
        KeyOutcome& outcome = outcomes[i];
        // The outcome was seeded with the old origin, so it holds the key's full answer and takes
        // the place of the old entry.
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
        // Counts this run's keys by the edition whose picture is now shared, under the shared
        // folder's own name when the origin is unknown. A key whose copies failed with nothing
        // shared before is not counted.
        if (exists(shared + ThumbnailStore::escapedKey(key) + QStringLiteral(".png")))
            ++result.kept[manifest.origins.value(key, SharedVisuals::folderName())];
    }
    try {
        writeManifest(manifest);
        // Comes after the save: removing the journal first would lose the progress if the manifest
        // could not be written.
        journal.remove();
    } catch (const platform::FileWriteError& error) {
        // The journal stays: the next run takes up its records.
        result.failures.append(QStringLiteral("fusion.json non enregistré : ") + describe(error));
    }
    try {
        // Written last, so a failure to save the manifest appears in it as well.
        result.reportURL = writeReport(summaries, names, result, appName, clock.date());
    } catch (const platform::FileWriteError&) {
        // The alert then offers no report.
    }
    return result;
}

// One of three things happens: the key had no shared picture and gets this one, the two are
// identical and nothing moves, or they differ and the newer is shared while the other is set
// aside.
void VisualMergeEngine::mergeFile(const SourceFile& source, Manifest& manifest, Result& result,
                                  VisualMergeJournal& journal) {
    const QString sharedFolder = SharedVisuals::thumbnailsDirectory();
    const QString sharedName = ThumbnailStore::escapedKey(source.key) + QStringLiteral(".png");
    const QString sharedPath = sharedFolder + sharedName;
    const std::optional<Stamp> sharedStamp = stamp(sharedPath);
    if (!sharedStamp) {
        // The copy is complete before placeShared runs, so a failed read leaves the shared name
        // free.
        placeShared(source, copyToTemporary(source.url, sharedFolder, journal), sharedPath, journal);
        manifest.origins.insert(source.key, source.appName);
        return;
    }
    const Comparison comparison = compare(source.url, sharedPath);
    if (comparison.identical) {
        // The shared file and its origin stay as they are; mergeKey still records the source, so
        // it is not compared again until it changes.
        ++result.identical;
        return;
    }
    // Read now, since the origin is overwritten below when the source wins.
    const QString sharedApp = manifest.origins.value(source.key, SharedVisuals::folderName());
    Conflict conflict{.key = source.key,
                      .kind = comparison.kind,
                      .pixelRatio = comparison.pixelRatio,
                      .meanDifference = comparison.meanDifference};
    // Equal dates keep the shared picture, so a tie causes no replacement.
    if (source.stamp.mtime <= sharedStamp->mtime) {
        const QString folder = SharedVisuals::conflictsDirectory() + conflictFolderName(source.appName) + u'/';
        createFolder(folder);
        // Found again when a killed run already set it aside.
        const QString aside = uniqueURL(folder, source.fileName(), source.url);
        // uniqueURL was given the source to compare with, so an existing file at this path already
        // holds its bytes and needs no copy.
        if (!exists(aside))
            copyPreservingDate(source, aside, journal);
        conflict.keptApp = sharedApp;
        conflict.keptDate = sharedStamp->mtime;
        conflict.keptSize = comparison.sharedSize;
        conflict.setAsideApp = source.appName;
        conflict.setAsideDate = source.stamp.mtime;
        conflict.setAsideSize = comparison.sourceSize;
        conflict.setAsidePath = relativePath(aside);
    } else {
        // The old picture goes under the edition it came from, not the one replacing it.
        const QString folder = SharedVisuals::conflictsDirectory() + conflictFolderName(sharedApp) + u'/';
        createFolder(folder);
        // The new picture is in the shared folder before the old one leaves it, so a failed copy
        // leaves the old one in place.
        const QString temporary = copyToTemporary(source.url, sharedFolder, journal);
        // A shared picture a killed run already set aside is only replaced.
        const QString aside = uniqueURL(folder, sharedName, sharedPath);
        // False when the old picture's bytes are already set aside; it then stays under its shared
        // name until the new one replaces it.
        const bool move = !exists(aside);
        if (move) {
            try {
                moveFile(sharedPath, aside);
            } catch (...) {
                // The old picture has not moved, so dropping the new copy restores the state
                // before this source.
                QFile::remove(temporary);
                throw;
            }
        }
        try {
            placeShared(source, temporary, sharedPath, journal);
        } catch (...) {
            // Puts the old picture back so the key is not left without one. If it was not moved,
            // there is nothing to bring back.
            if (move)
                ::rename(QFile::encodeName(aside).constData(), QFile::encodeName(sharedPath).constData());
            throw;
        }
        // Changed only after the placement succeeded; a failure leaves the origin naming the old
        // picture's edition.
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

void VisualMergeEngine::copyPreservingDate(const SourceFile& source, const QString& target,
                                           VisualMergeJournal& journal) {
    // The temporary is made in the target's own folder, so the replacement stays within one
    // volume.
    replaceAtomically(target, copyToTemporary(source.url, QFileInfo(target).path(), journal));
}

QString VisualMergeEngine::uniqueURL(const QString& folder, const QString& fileName, const QString& sameAs) {
    const QString base = folder.endsWith(u'/') ? folder : folder + u'/';
    const QFileInfo name(fileName);
    // Split at the last dot, so "A.B.png" gives the stem "A.B" and the numbered name "A.B
    // (2).png".
    const QString stem = name.completeBaseName();
    const QString suffix = name.suffix();
    QString candidate = base + fileName;
    for (int k = 2; exists(candidate) && (sameAs.isEmpty() || !sameBytes(candidate, sameAs)); ++k) {
        const QString tail = QStringLiteral(" (%1).").arg(k) + suffix;
        // A name that fits: the stem is shortened, never split inside a character.
        QString shortened = stem;
        // The limit is in encoded bytes, not characters, and an accented letter can take several.
        // With a limit of 255, the 8 bytes of " (2).png" leave 247 for the stem.
        while (!shortened.isEmpty() && QFile::encodeName(shortened + tail).size() > NAME_MAX) {
            shortened.chop(1);
            if (!shortened.isEmpty() && shortened.back().isHighSurrogate())
                shortened.chop(1);
        }
        candidate = base + shortened + tail;
    }
    return candidate;
}

QString VisualMergeEngine::relativePath(const QString& path) {
    // The closing slash keeps a neighbouring folder whose name merely begins like the root from
    // matching.
    const QString root = QDir::cleanPath(SharedVisuals::rootDirectory()) + u'/';
    const QString clean = QDir::cleanPath(path);
    return clean.startsWith(root) ? clean.mid(root.size()) : clean;
}

QString VisualMergeEngine::conflictFolderName(const QString& appName) {
    // A slash or ".." could lead out of the conflicts folder, and a null character would cut the
    // path short. Editions that fall back to the common name share one folder, where uniqueURL
    // keeps their files apart.
    if (appName.isEmpty() || appName.contains(u'/') || appName.contains(QChar(0)) || appName == u"." ||
        appName == u".." || QFile::encodeName(appName).size() > NAME_MAX)
        return SharedVisuals::folderName();
    return appName;
}

QString VisualMergeEngine::describe(const platform::FileWriteError& error) {
    if (error.code == 0)
        return error.description();
    // The reason is rebuilt from the code, so errors raised by other helpers, such as AtomicFile,
    // read like those raised here.
    return platform::FileWriteError{error.code, error.path, reasonText(error.code)}.description();
}

QString VisualMergeEngine::displayPath(const QString& path) {
    const QString home = QDir::cleanPath(platform::AppPaths::shared().home);
    // The slash makes the match end at a whole folder name: with home "/h/me", "/h/me/A" becomes
    // "~/A" while "/h/menu" stays whole. An empty or root home is not abbreviated.
    if (!home.isEmpty() && home != u"/" && (path == home || path.startsWith(home + u'/')))
        return u'~' + path.mid(home.size());
    return path;
}

} // namespace orvane
