/*
 * Records a merge run line by line and takes up what a killed run left. read parses the old file
 * and checks its first line against the manifest in place; foldInto carries current records into a
 * manifest, and removeTemporaries deletes leftovers. The constructor then continues the file or
 * replaces it, so read has to come first. The recording methods all go through append, which
 * shares the mutex and fd_ with remove.
 */
#include "OrvaneCore/visuals/VisualMergeJournal.h"

#include "OrvaneCore/visuals/SharedVisuals.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "OrvaneCore/visuals/VisualMergeEngine.h"
#include "platform/text/UUIDText.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane {

namespace {

// These names are the format on disk: after a change, read would pass over the records of a
// journal already left behind.
const QString manifestMember = QStringLiteral("manifest");
const QString temporaryMember = QStringLiteral("temporary");
const QString placedMember = QStringLiteral("placed");
const QString appMember = QStringLiteral("app");
const QString processedMember = QStringLiteral("processed");
const QString mtimeMember = QStringLiteral("mtime");
const QString sizeMember = QStringLiteral("size");

// Which fusion.json is in place: its file, size and exact date; empty when there is none.
QString manifestIdentity() {
    struct stat info {};
    // lstat does not follow links, so a link in the manifest's place counts as no manifest.
    if (::lstat(QFile::encodeName(SharedVisuals::manifestURL()).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    // Nanoseconds are padded to nine digits, so 5 reads ".000000005" and can't be mistaken for
    // another fraction.
    return QStringLiteral("%1 %2 %3.%4")
        .arg(quint64(info.st_ino))
        .arg(qint64(info.st_size))
        .arg(qint64(info.st_mtim.tv_sec))
        .arg(qint64(info.st_mtim.tv_nsec), 9, 10, QChar(u'0'));
}

std::optional<VisualMergeStamp> stampOf(const QJsonObject& record) {
    const QJsonValue mtime = record.value(mtimeMember);
    const QJsonValue size = record.value(sizeMember);
    // A record lacking either number is dropped whole, never filled with a zero.
    if (!mtime.isDouble() || !size.isDouble())
        return std::nullopt;
    return VisualMergeStamp{qint64(size.toDouble()), mtime.toDouble()};
}

// Compact JSON escapes line breaks inside strings, so a record never spans two lines, and read can
// split on them.
QByteArray line(const QJsonObject& record) {
    return QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n';
}

QJsonObject withStamp(QJsonObject record, const VisualMergeStamp& stamp) {
    record.insert(mtimeMember, stamp.mtime);
    record.insert(sizeMember, stamp.size);
    return record;
}

// ".<UUID>.tmp" directly in a folder of the shared one, never leading out of it.
bool isOwnTemporary(const QString& relativePath) {
    // An absolute path starts with an empty part and is refused here, as is any "..".
    const QStringList parts = relativePath.split(u'/');
    for (const QString& part : parts) {
        if (part.isEmpty() || part == u"." || part == u"..")
            return false;
    }
    const QString name = parts.last();
    // One dot, 36 characters of UUID and ".tmp" make 41. The size is tested first because sliced
    // needs at least 37 characters.
    return name.size() == 41 && name.startsWith(u'.') && name.endsWith(QLatin1StringView(".tmp")) &&
           platform::UUIDText::read(QStringView(name).sliced(1, 36));
}

} // namespace

QString VisualMergeJournal::path() {
    return SharedVisuals::rootDirectory() + QStringLiteral(".fusion-journal");
}

VisualMergeJournal::Records VisualMergeJournal::read() {
    Records records;
    const std::optional<QByteArray> data = VisualMergeEngine::readOwnFile(path());
    if (!data)
        return records;
    records.exists = true;
    const QList<QByteArray> lines = data->split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A torn or blank line parses to an empty object, which matches no branch below and adds
        // nothing.
        const QJsonObject record = QJsonDocument::fromJson(lines[i]).object();
        // The first line only says which manifest the journal was begun on. If it doesn't match,
        // the rest is still read, because temporaries are removed even for a journal that isn't
        // current.
        if (i == 0) {
            const QJsonValue manifest = record.value(manifestMember);
            records.current = manifest.isString() && manifest.toString() == manifestIdentity();
        } else if (const QJsonValue temporary = record.value(temporaryMember); temporary.isString()) {
            records.temporaries.append(temporary.toString());
        } else if (const QJsonValue key = record.value(placedMember); key.isString()) {
            const QJsonValue app = record.value(appMember);
            if (const std::optional<VisualMergeStamp> stamp = stampOf(record); stamp && app.isString())
                records.placed.append({key.toString(), app.toString(), *stamp});
        } else if (const QJsonValue source = record.value(processedMember); source.isString()) {
            if (const std::optional<VisualMergeStamp> stamp = stampOf(record))
                records.processed.insert(source.toString(), *stamp);
        }
    }
    return records;
}

void VisualMergeJournal::foldInto(const Records& records, VisualMergeManifest& manifest) {
    if (!records.current)
        return;
    manifest.processed.insert(records.processed);
    // Holds each key's stamp on disk, read once; nullopt means no stamp was found or the key is
    // settled.
    QHash<QString, std::optional<VisualMergeStamp>> shared;
    const QString folder = SharedVisuals::thumbnailsDirectory();
    // Goes from newest to oldest. If app A's copy was placed and the run died before B's rename,
    // the file still has A's stamp: B's record fails to match and A gets the credit.
    for (auto it = records.placed.crbegin(); it != records.placed.crend(); ++it) {
        auto found = shared.find(it->key);
        if (found == shared.end())
            found = shared.insert(it->key, VisualMergeEngine::stamp(folder + ThumbnailStore::escapedKey(it->key) +
                                                                    QStringLiteral(".png")));
        // The newest record that matches settles the key; older ones no longer count.
        if (*found && **found == it->stamp) {
            manifest.origins.insert(it->key, it->app);
            *found = std::nullopt;
        }
    }
}

void VisualMergeJournal::removeTemporaries(const Records& records) {
    for (const QString& temporary : records.temporaries) {
        if (!isOwnTemporary(temporary))
            continue;
        const QByteArray name = QFile::encodeName(SharedVisuals::rootDirectory() + temporary);
        struct stat info {};
        // Only a regular file goes; a link or folder of that name stays. A temporary already
        // renamed into place is simply not found.
        if (::lstat(name.constData(), &info) == 0 && S_ISREG(info.st_mode))
            ::unlink(name.constData());
    }
}

VisualMergeJournal::VisualMergeJournal(const Records& left) {
    const QByteArray name = QFile::encodeName(path());
    if (left.current) {
        // Opened without O_CREAT: if the file has gone since it was read, this fails and a new
        // journal is begun below.
        fd_ = ::open(name.constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
        // A torn last line must not swallow the next record.
        if (fd_ >= 0) {
            // After a whole last line this only adds a blank one, which read skips.
            append("\n");
            return;
        }
    }
    ::unlink(name.constData());
    // With O_EXCL the file must be new, so the manifest line is its first, where read expects it.
    fd_ = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    append(line({{manifestMember, manifestIdentity()}}));
}

// Closes without deleting: a run that ends before remove leaves its journal for the next one.
VisualMergeJournal::~VisualMergeJournal() {
    if (fd_ >= 0)
        ::close(fd_);
}

void VisualMergeJournal::temporary(const QString& path) {
    // Stored relative to the shared folder, since removeTemporaries puts the root in front again.
    append(line({{temporaryMember, VisualMergeEngine::relativePath(path)}}));
}

void VisualMergeJournal::placed(const QString& key, const QString& app, const VisualMergeStamp& stamp) {
    // The copy may never reach its place; foldInto finds that out by comparing this stamp with the
    // file.
    append(line(withStamp({{placedMember, key}, {appMember, app}}, stamp)));
}

void VisualMergeJournal::merged(const QString& sourceName, const VisualMergeStamp& stamp) {
    append(line(withStamp({{processedMember, sourceName}}, stamp)));
}

void VisualMergeJournal::remove() {
    std::lock_guard lock(mutex_);
    if (fd_ < 0)
        return;
    ::close(fd_);
    // Later appends now do nothing, and the destructor can't close a descriptor number that may
    // since belong to another file.
    fd_ = -1;
    ::unlink(QFile::encodeName(path()).constData());
}

void VisualMergeJournal::append(const QByteArray& line) {
    // The lock also keeps remove from closing the descriptor in the middle of a write.
    std::lock_guard lock(mutex_);
    if (fd_ < 0)
        return;
    // One write, so a record is whole or torn at the end, never mixed with another.
    while (::write(fd_, line.constData(), size_t(line.size())) < 0 && errno == EINTR) {
    }
}

} // namespace orvane
