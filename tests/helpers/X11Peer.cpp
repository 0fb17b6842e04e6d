// A second program for the X11 active-window test, on Qt's xcb platform:
//   window        shows a window and prints its id, then runs until it is ended;
//   probe <pid>   prints whether <pid> owns the active window, then asks for its activation.

#include "platform/LinuxRunningApplication.h"

#include <QGuiApplication>
#include <QWindow>

#include <cstdio>

using orvane::platform::LinuxRunningApplication;

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.value(0) == QLatin1String("window")) {
        QWindow window;
        window.resize(120, 80);
        window.show();
        std::printf("%llu\n", static_cast<unsigned long long>(window.winId()));
        std::fflush(stdout);
        return app.exec();
    }
    if (arguments.value(0) == QLatin1String("probe") && arguments.size() == 2) {
        const qint64 pid = arguments[1].toLongLong();
        const auto started = LinuxRunningApplication::startTimeOf(pid);
        if (!started)
            return 2;
        LinuxRunningApplication other(pid, *started, QString(), QString(), QStringLiteral("Peer"));
        const bool active = other.isActive();
        const bool asked = other.activate();
        std::printf("%s %s\n", active ? "active" : "inactive", asked ? "asked" : "unasked");
        return 0;
    }
    return 2;
}
