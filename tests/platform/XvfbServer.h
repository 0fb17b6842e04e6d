#pragma once
// An X server of the test's own, ended with the object; the display it serves is `display()`
// (empty when Xvfb did not start). Where Xvfb is installed (CI, after scripts/setup.sh), a server
// that does not start is a failure of the test, not a reason to skip it. The display is handed
// out only once the server takes a connection on it; a server that printed its display but takes
// none (ended, or its socket taken away by another server ending beside it) is started again. It
// never resets when its last client leaves, which would drop what that client put on the root and
// refuse the clients that connect meanwhile.

#include "tests/platform/WaitFor.h"

#include <QProcess>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace orvane::platform {

class XvfbServer {
public:
    // How long Xvfb may take to print its display on a machine with every core busy.
    static constexpr std::chrono::seconds startAllowance{60};

    explicit XvfbServer(QSize screen = {640, 480}) {
        for (int attempt = 0; attempt < 3 && display_.isEmpty(); ++attempt) {
            server_.start(QStringLiteral("Xvfb"),
                          {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                           QStringLiteral("tcp"), QStringLiteral("-noreset"), QStringLiteral("-screen"),
                           QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height())});
            if (!server_.waitForStarted() || !waitFor([&] { return server_.canReadLine(); }, startAllowance))
                return;
            const QString number = QString::fromLatin1(server_.readLine()).trimmed();
            if (waitFor([&] { return server_.state() != QProcess::Running || takesConnections(number); },
                        startAllowance) &&
                server_.state() == QProcess::Running)
                display_ = QStringLiteral(":") + number;
            else
                stop();
        }
    }
    ~XvfbServer() { stop(); }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    QString display() const { return display_; }

    static bool installed() { return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty(); }
    // For a test whose server did not start: skips it where Xvfb is not installed, fails it where it is.
    static void skipOrFail() {
        if (installed())
            FAIL() << "Xvfb is installed but printed no display within " << startAllowance.count() << " s";
        GTEST_SKIP() << "Xvfb is missing (scripts/setup.sh installs it)";
    }

private:
    void stop() {
        server_.terminate();
        server_.waitForFinished(5000);
    }
    // As an X client finds the server: its abstract socket, else its file.
    static bool takesConnections(const QString& number) {
        const QByteArray path = "/tmp/.X11-unix/X" + number.toLatin1();
        for (const bool abstract : {true, false}) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (fd < 0)
                return false;
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path + (abstract ? 1 : 0), path.constData(), size_t(path.size()));
            const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + (abstract ? 1 : 0) + path.size());
            const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
            ::close(fd);
            if (connected)
                return true;
        }
        return false;
    }

    QProcess server_;
    QString display_;
};

} // namespace orvane::platform
