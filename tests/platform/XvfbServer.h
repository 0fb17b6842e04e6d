#pragma once
// An X server of the test's own, ended with the object; the display it serves is `display()`
// (empty when Xvfb did not start). Where Xvfb is installed (CI, after scripts/setup.sh), a server
// that does not start is a failure of the test, not a reason to skip it.

#include "tests/platform/WaitFor.h"

#include <QProcess>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <gtest/gtest.h>

#include <chrono>

namespace orvane::platform {

class XvfbServer {
public:
    // How long Xvfb may take to print its display on a machine with every core busy.
    static constexpr std::chrono::seconds startAllowance{60};

    explicit XvfbServer(QSize screen = {640, 480}) {
        server_.start(QStringLiteral("Xvfb"),
                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                       QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                       QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height())});
        if (server_.waitForStarted() && waitFor([&] { return server_.canReadLine(); }, startAllowance))
            display_ = QStringLiteral(":") + QString::fromLatin1(server_.readLine()).trimmed();
    }
    ~XvfbServer() {
        server_.terminate();
        server_.waitForFinished(5000);
    }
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
    QProcess server_;
    QString display_;
};

} // namespace orvane::platform
