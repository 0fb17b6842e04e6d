/*
 * Answers questions about processes by reading their entries under /proc at each call, and sends
 * them signals. Nothing is cached, and a process may end between two calls, so a pid just listed
 * can give none from the other methods.
 */
#include "platform/LinuxProcessTable.h"

#include "platform/LimitedFile.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <csignal>
#include <limits>
#include <unistd.h>

namespace orvane::platform {

namespace {

constexpr qint64 statusLimit = 64 * 1024;

// The colon must follow the name directly, so a longer field name with the same start does not
// match. "PPid:\t1" asked for "PPid" gives "1".
std::optional<QByteArray> statusField(qint32 pid, const QByteArray& name) {
    const auto status = LimitedFile::read(QStringLiteral("/proc/%1/status").arg(pid), statusLimit);
    if (!status)
        return std::nullopt;
    for (const QByteArray& line : status->split('\n')) {
        if (line.startsWith(name) && line.size() > name.size() && line.at(name.size()) == ':')
            return line.mid(name.size() + 1).trimmed();
    }
    return std::nullopt;
}

// "123 kB" in bytes.
std::optional<quint64> kilobytes(const std::optional<QByteArray>& field) {
    if (!field || !field->endsWith(" kB"))
        return std::nullopt;
    bool ok = false;
    const quint64 value = field->chopped(3).trimmed().toULongLong(&ok);
    // Refuses a value whose product with 1024 would not fit in 64 bits. "123 kB" gives 125952.
    if (!ok || value > (std::numeric_limits<quint64>::max() >> 10))
        return std::nullopt;
    return value * 1024;
}

} // namespace

QList<qint32> LinuxProcessTable::processIdentifiers() const {
    QList<qint32> pids;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const qint32 pid = entry.toInt(&ok);
        // Other folders of /proc, such as "sys", do not parse as numbers and are left out.
        if (ok && pid > 0)
            pids.append(pid);
    }
    return pids;
}

std::optional<QString> LinuxProcessTable::executablePath(qint32 pid) const {
    char buffer[4096];
    const QByteArray link = QStringLiteral("/proc/%1/exe").arg(pid).toLatin1();
    const ssize_t n = ::readlink(link.constData(), buffer, sizeof buffer);
    // A path that fills the whole buffer may have been cut.
    if (n <= 0 || n >= ssize_t(sizeof buffer))
        return std::nullopt;
    return QString::fromUtf8(buffer, n);
}

std::optional<qint32> LinuxProcessTable::parentIdentifier(qint32 pid) const {
    const auto field = statusField(pid, "PPid");
    if (!field)
        return std::nullopt;
    bool ok = false;
    const qint32 parent = field->toInt(&ok);
    return ok ? std::optional(parent) : std::nullopt;
}

// Anonymous resident memory plus what is swapped out, both from one read: 2000 kB and 500 kB give
// 2560000 bytes. Without RssAnon there is no answer, while a missing VmSwap counts as 0.
std::optional<quint64> LinuxProcessTable::footprint(qint32 pid) const {
    const auto status = LimitedFile::read(QStringLiteral("/proc/%1/status").arg(pid), statusLimit);
    if (!status)
        return std::nullopt;
    std::optional<quint64> anonymous;
    std::optional<quint64> swap;
    for (const QByteArray& line : status->split('\n')) {
        if (line.startsWith("RssAnon:"))
            anonymous = kilobytes(line.mid(8).trimmed());
        else if (line.startsWith("VmSwap:"))
            swap = kilobytes(line.mid(7).trimmed());
    }
    if (!anonymous)
        return std::nullopt;
    return *anonymous + swap.value_or(0);
}

int LinuxProcessTable::sendSignal(qint32 pid, int signal) {
    // kill(2) takes 0 and negative numbers as process groups or as every process it may signal, so
    // they are answered here as "no such process". Otherwise the result is 0 or the errno value.
    if (pid <= 0)
        return ESRCH;
    return ::kill(pid, signal) == 0 ? 0 : errno;
}

qint32 LinuxProcessTable::ownIdentifier() const {
    return qint32(::getpid());
}

} // namespace orvane::platform
