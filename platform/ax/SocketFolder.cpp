/*
 * Finds the sockets of served processes by looking at the file system, without connecting to them.
 * Each lookup checks the folder's type, owner and mode afresh, then the socket file's type and
 * owner; nothing is remembered between calls. A socket file can outlive its process, so a path
 * found here does not prove that anyone answers.
 */
#include "platform/ax/SocketFolder.h"

#include <QDir>

#include <sys/stat.h>
#include <unistd.h>

namespace orvane::platform::ax {

QString SocketFolder::path() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return QString::fromLocal8Bit(runtime) + QStringLiteral("/orvane-ax");
    return QDir::tempPath() + QStringLiteral("/orvane-ax-") + QString::number(::geteuid());
}

bool SocketFolder::trusted(const QString& folder) {
    struct stat status {};
    // lstat: a link planted in our place is not followed.
    return ::lstat(QFile::encodeName(folder).constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid() && (status.st_mode & 0777) == 0700;
}

std::optional<QString> SocketFolder::existing() {
    const QString folder = path();
    if (!trusted(folder))
        return std::nullopt;
    return folder;
}

std::optional<QString> SocketFolder::make() {
    const QString folder = path();
    // Made with its final mode (mkdir applies the umask, which can only take rights away).
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    // The result of mkdir is not looked at, since it also fails when the folder is already there;
    // this check decides in both cases.
    return existing();
}

std::optional<QString> SocketFolder::socketOf(qint32 pid) {
    const auto folder = existing();
    if (!folder || pid <= 0)
        return std::nullopt;
    const QString socket = *folder + QLatin1Char('/') + QString::number(pid);
    struct stat status {};
    if (::lstat(QFile::encodeName(socket).constData(), &status) != 0 || !S_ISSOCK(status.st_mode) ||
        status.st_uid != ::geteuid())
        return std::nullopt;
    return socket;
}

QList<qint32> SocketFolder::servedPids() {
    QList<qint32> pids;
    const auto folder = existing();
    if (!folder)
        return pids;
    for (const QString& name : QDir(*folder).entryList(QDir::System | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint32 pid = name.toInt(&number);
        // The name must be spelt as socketOf would build it: 12 counts, while 012 and +12 also
        // read as 12 but are refused.
        if (number && pid > 0 && QString::number(pid) == name && socketOf(pid))
            pids.append(pid);
    }
    return pids;
}

} // namespace orvane::platform::ax
