/*
 * Replaces or creates a whole file by way of a temporary neighbour. replace and create both open
 * the temporary with openTemporary, then fill it, flush it and close it before the target's name
 * is touched. They differ in the last step: replace renames over whatever entry holds the name,
 * while create claims the name only if it is free. Their own error paths unlink the temporary, and
 * removeStaleTemporaries later clears those that a killed process left behind.
 */
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::platform {

namespace {

// openTemporary builds names from these three constants and isTemporaryName checks against them: 8
// + 16 + 4 = 28 characters. After a change to one of them, leftovers named the earlier way are no
// longer recognised or removed.
const QString temporaryPrefix = QStringLiteral(".orvane-");
const QString temporarySuffix = QStringLiteral(".tmp");
constexpr int randomLength = 16;

// Callers pass the target's path, so the error names the file the user asked for and not the
// temporary.
FileWriteError systemError(int code, const QString& path) {
    return FileWriteError{code, path, qt_error_string(code)};
}

// One write may take fewer bytes than asked, so the loop moves on by what was taken until nothing
// is left. On false, errno still holds the cause, which fill reads straight away.
bool writeAll(int fd, const QByteArray& data) {
    const char* next = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, std::size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        next += written;
        left -= written;
    }
    return true;
}

// A temporary file beside `path`, opened for writing, with a name of fixed length whatever the
// length of the target's (a name derived from it would pass the 255-byte limit).
struct Temporary {
    QByteArray name;
    int fd = -1;
    int error = 0;
};

Temporary openTemporary(const QString& path) {
    static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    const QString folder = QFileInfo(path).path();
    Temporary temporary;
    // Only a name already in use (EEXIST) is worth another random try; a missing folder or a
    // refused permission would fail the same way each time, so it is returned at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString random;
        for (int i = 0; i < randomLength; ++i)
            random += QLatin1Char(digits[QRandomGenerator::global()->bounded(36)]);
        temporary.name = QFile::encodeName(folder + u'/' + temporaryPrefix + random + temporarySuffix);
        // 0666 lets the user's umask give the file its usual permissions.
        temporary.fd = ::open(temporary.name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (temporary.fd >= 0 || errno != EEXIST) {
            temporary.error = temporary.fd < 0 ? errno : 0;
            return temporary;
        }
    }
    temporary.error = EEXIST;
    return temporary;
}

// Writes and closes the temporary file; the errno of the first failure, else 0.
int fill(Temporary& temporary, const QByteArray& data, const struct stat* keepMode) {
    // The first failure is kept and later steps are skipped. fchmod sets the old file's mode
    // exactly, since the umask does not apply to it, and does so before any data goes in.
    int error = 0;
    if (keepMode && ::fchmod(temporary.fd, keepMode->st_mode & 07777) != 0)
        error = errno;
    if (!error && (!writeAll(temporary.fd, data) || ::fsync(temporary.fd) != 0))
        error = errno;
    // The descriptor is closed even after an earlier failure, but an error from close counts only
    // when nothing failed before it.
    if (::close(temporary.fd) != 0 && !error)
        error = errno;
    temporary.fd = -1;
    return error;
}

} // namespace

std::optional<QString> AtomicFile::write(const QString& path, const QByteArray& data,
                                         const std::function<void()>& beforeRename) {
    if (const std::optional<FileWriteError> error = replace(path, data, beforeRename))
        return error->reason;
    return std::nullopt;
}

std::optional<FileWriteError> AtomicFile::replace(const QString& path, const QByteArray& data,
                                                  const std::function<void()>& beforeRename) {
    const QByteArray targetName = QFile::encodeName(path);
    // lstat: a link in the file's place is replaced like any entry, so what it points to (a file
    // elsewhere, a device) is never written nor lends its mode.
    struct stat existing {};
    // For a missing target, a link or a folder this is false, and the new file keeps the mode it
    // got from the umask.
    const bool exists = ::lstat(targetName.constData(), &existing) == 0 && S_ISREG(existing.st_mode);

    Temporary temporary = openTemporary(path);
    if (temporary.fd < 0)
        return systemError(temporary.error, path);
    if (const int error = fill(temporary, data, exists ? &existing : nullptr)) {
        ::unlink(temporary.name.constData());
        return systemError(error, path);
    }
    if (beforeRename)
        beforeRename();
    if (::rename(temporary.name.constData(), targetName.constData()) != 0) {
        // Saved before unlink, which may overwrite errno.
        const int error = errno;
        ::unlink(temporary.name.constData());
        return systemError(error, path);
    }
    return std::nullopt;
}

std::optional<FileWriteError> AtomicFile::create(const QString& path, const QByteArray& data) {
    const QByteArray targetName = QFile::encodeName(path);
    Temporary temporary = openTemporary(path);
    if (temporary.fd < 0)
        return systemError(temporary.error, path);
    // The code arrives by value, so callers' errno is read before the unlink here can change it.
    const auto fail = [&](int code) {
        ::unlink(temporary.name.constData());
        return systemError(code, path);
    };
    if (const int error = fill(temporary, data, nullptr))
        return fail(error);

    if (::renameat2(AT_FDCWD, temporary.name.constData(), AT_FDCWD, targetName.constData(), RENAME_NOREPLACE) == 0)
        return std::nullopt;
    // These three mean the flag is not supported; anything else, such as EEXIST for a taken name,
    // is final. After the link below succeeds the file has two names, and the unlink drops the
    // temporary one.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return fail(errno);
    // A file system that cannot rename without replacing: a hard link claims the name just as
    // exclusively.
    if (::link(temporary.name.constData(), targetName.constData()) != 0)
        return fail(errno);
    ::unlink(temporary.name.constData());
    return std::nullopt;
}

bool AtomicFile::isTemporaryName(QStringView name) {
    // The length test comes first so that the slice below stays in range: ".orvane-.tmp" has both
    // ends right but is 12 characters long, not 28.
    if (name.size() != temporaryPrefix.size() + randomLength + temporarySuffix.size() ||
        !name.startsWith(temporaryPrefix) || !name.endsWith(temporarySuffix))
        return false;
    for (const QChar c : name.sliced(temporaryPrefix.size(), randomLength)) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z')))
            return false;
    }
    return true;
}

void AtomicFile::removeStaleTemporaries(const QString& folder, qint64 minimumAge) {
    const QStringList names =
        QDir(folder).entryList({temporaryPrefix + u'*'}, QDir::Files | QDir::Hidden | QDir::System);
    const time_t now = ::time(nullptr);
    for (const QString& name : names) {
        // The directory filter matches the prefix alone, so the full form is checked before
        // anything is deleted.
        if (!isTemporaryName(name))
            continue;
        const QByteArray file = QFile::encodeName(folder + u'/' + name);
        struct stat info {};
        // With the default of 600 seconds, a file modified 599 seconds ago stays. lstat keeps a
        // link from being judged by its target.
        if (::lstat(file.constData(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            now - info.st_mtime >= minimumAge)
            ::unlink(file.constData());
    }
}

} // namespace orvane::platform
