#pragma once
// Gives the test a runtime folder of its own ($XDG_RUNTIME_DIR) while it lives, so that the
// sockets it serves and looks for are its own.

#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace orvane::sim {

class RuntimeFolder {
public:
    RuntimeFolder() : previous_(qgetenv("XDG_RUNTIME_DIR")), had_(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        qputenv("XDG_RUNTIME_DIR", folder_.path().toLocal8Bit());
    }
    ~RuntimeFolder() {
        if (had_)
            qputenv("XDG_RUNTIME_DIR", previous_);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    // The folder of the sockets.
    QString sockets() const { return folder_.path() + QStringLiteral("/orvane-ax"); }
    // The address of the socket of the process `pid`.
    sockaddr_un addressOf(qint32 pid) const {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(sockets() + QLatin1Char('/') + QString::number(pid));
        std::memcpy(address.sun_path, path.constData(), std::min(size_t(path.size()), sizeof address.sun_path - 1));
        return address;
    }
    // A socket bound at the name of `pid` and left there, as a process that died leaves it; false
    // when it could not be.
    bool leaveSocket(qint32 pid) const {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un address = addressOf(pid);
        const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return bound;
    }

    RuntimeFolder(const RuntimeFolder&) = delete;
    RuntimeFolder& operator=(const RuntimeFolder&) = delete;

private:
    QTemporaryDir folder_;
    QByteArray previous_;
    bool had_;
};

} // namespace orvane::sim
