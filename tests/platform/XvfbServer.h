#pragma once
// An X server of the test's own, ended with the object; the display it serves is `display()`
// (empty when Xvfb did not start).

#include "tests/platform/WaitFor.h"

#include <QProcess>
#include <QSize>
#include <QString>

namespace orvane::platform {

class XvfbServer {
public:
    explicit XvfbServer(QSize screen = {640, 480}) {
        server_.start(QStringLiteral("Xvfb"),
                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                       QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                       QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height())});
        if (server_.waitForStarted() && waitFor([&] { return server_.canReadLine(); }))
            display_ = QStringLiteral(":") + QString::fromLatin1(server_.readLine()).trimmed();
    }
    ~XvfbServer() {
        server_.terminate();
        server_.waitForFinished(5000);
    }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    QString display() const { return display_; }

private:
    QProcess server_;
    QString display_;
};

} // namespace orvane::platform
