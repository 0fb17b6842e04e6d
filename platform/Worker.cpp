#include "platform/Worker.h"

#include <QThreadPool>

namespace orvane::platform {

namespace {

QThreadPool& pool() {
    // DAW sessions block for seconds, so the pool is wider than the core count.
    static QThreadPool* workers = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(32);
        return p;
    }();
    return *workers;
}

} // namespace

void Worker::start(std::function<void()> work) {
    pool().start(std::move(work));
}

void Worker::waitForAll() {
    pool().waitForDone();
}

bool Worker::waitForAll(std::chrono::milliseconds timeout) {
    return pool().waitForDone(int(timeout.count()));
}

} // namespace orvane::platform
