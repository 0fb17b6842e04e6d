#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace orvane::platform {

namespace {

FileWriteError systemError(int code, const QString& path) {
    return FileWriteError{code, path, qt_error_string(code)};
}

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

} // namespace

std::optional<QString> AtomicFile::write(const QString& path, const QByteArray& data,
                                         const std::function<void()>& beforeRename) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(data) != data.size()) {
        QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.flush()) {
        QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (beforeRename)
        beforeRename();
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

std::optional<FileWriteError> AtomicFile::create(const QString& path, const QByteArray& data) {
    const QFileInfo target(path);
    const QByteArray targetName = QFile::encodeName(path);
    QByteArray temporaryName;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporaryName = QFile::encodeName(target.path() + QStringLiteral("/.") + target.fileName() + QLatin1Char('.') +
                                          QString::number(QRandomGenerator::global()->generate64(), 36));
        // 0666 lets the user's umask give the file its usual permissions.
        fd = ::open(temporaryName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return systemError(errno, path);
    }
    if (fd < 0)
        return systemError(EEXIST, path);

    const auto fail = [&](int code) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporaryName.constData());
        return systemError(code, path);
    };
    if (!writeAll(fd, data) || ::fsync(fd) != 0)
        return fail(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return fail(errno);

    if (::renameat2(AT_FDCWD, temporaryName.constData(), AT_FDCWD, targetName.constData(), RENAME_NOREPLACE) == 0)
        return std::nullopt;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return fail(errno);
    // A file system that cannot rename without replacing: a hard link claims the name just as
    // exclusively.
    if (::link(temporaryName.constData(), targetName.constData()) != 0)
        return fail(errno);
    ::unlink(temporaryName.constData());
    return std::nullopt;
}

} // namespace orvane::platform
