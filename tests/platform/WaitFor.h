#pragma once
// Runs the event loop until a condition holds or the time is up, for tests that wait on
// another process. The default bound is generous: on a loaded machine a sanitized program may be
// slow to start, and only a failing test waits that long.

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <functional>

namespace orvane::platform {

// How long a test gives another program, or a thread of its own, to do what it waits for.
inline constexpr std::chrono::milliseconds testPatience = std::chrono::seconds(60);
// The same for QProcess's waits.
inline constexpr int testPatienceMs = int(testPatience.count());

inline bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = testPatience) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() > timeout.count())
            return false;
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

} // namespace orvane::platform
