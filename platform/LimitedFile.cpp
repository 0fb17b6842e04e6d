#include "platform/LimitedFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::platform {

namespace {

LimitedFile::Failure failureOfOpen(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return LimitedFile::Failure::missing;
    case EACCES:
    case EPERM:
        return LimitedFile::Failure::permissionDenied;
    default:
        return LimitedFile::Failure::unreadable;
    }
}

} // namespace

std::optional<QByteArray> LimitedFile::read(const QString& path, qint64 maxBytes, Failure* failure) {
    Failure ignored;
    Failure& why = failure ? *failure : ignored;
    if (path.isEmpty() || maxBytes < 0) {
        why = Failure::missing;
        return std::nullopt;
    }
    const QByteArray name = QFile::encodeName(path);
    // Opening a device has effects of its own (a terminal can become ours), so only what is a
    // regular file before the open is opened.
    struct stat before {};
    if (::stat(name.constData(), &before) != 0) {
        why = failureOfOpen(errno);
        return std::nullopt;
    }
    if (!S_ISREG(before.st_mode)) {
        why = Failure::notRegularFile;
        return std::nullopt;
    }
    if (before.st_size > maxBytes) {
        why = Failure::tooLarge;
        return std::nullopt;
    }
    // O_NONBLOCK and O_NOCTTY: should the name be swapped for a FIFO or a terminal meanwhile, the
    // open neither hangs nor takes a controlling terminal.
    const int fd = ::open(name.constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = failureOfOpen(errno);
        return std::nullopt;
    }
    std::optional<QByteArray> result;
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        why = Failure::unreadable;
    else if (!S_ISREG(info.st_mode))
        why = Failure::notRegularFile;
    else if (info.st_size > maxBytes)
        why = Failure::tooLarge;
    else {
        // The size seen is only a hint: the file may grow meanwhile, and /proc files report none.
        QByteArray bytes;
        bytes.reserve(static_cast<qsizetype>(info.st_size));
        char buffer[16384];
        bool failed = false;
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n == 0)
                break;
            if (n < 0 || bytes.size() + n > maxBytes) {
                why = n < 0 ? Failure::unreadable : Failure::tooLarge;
                failed = true;
                break;
            }
            bytes.append(buffer, n);
        }
        if (!failed)
            result = std::move(bytes);
    }
    ::close(fd);
    return result;
}

} // namespace orvane::platform
