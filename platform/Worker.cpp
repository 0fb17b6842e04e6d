#include "platform/Worker.h"

#include <QElapsedTimer>
#include <QThread>
#include <QThreadPool>
#include <QtDebug>

#include <algorithm>
#include <exception>

namespace orvane::platform {

namespace {

QThreadPool& shortPool() {
    static QThreadPool* workers = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(std::max(4, QThread::idealThreadCount()));
        return p;
    }();
    return *workers;
}

QThreadPool& longPool() {
    // Jobs here mostly wait (on a DAW, a socket, the clock), so the pool is wider than the core count.
    static QThreadPool* workers = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(32);
        return p;
    }();
    return *workers;
}

} // namespace

void Worker::start(Lane lane, std::function<void()> work) {
    (lane == Lane::long_ ? longPool() : shortPool()).start(std::move(work));
}

void Worker::waitForAll() {
    // A long job may start short work and the other way round: wait until both stay empty.
    do {
        longPool().waitForDone();
        shortPool().waitForDone();
    } while (longPool().activeThreadCount() > 0 || shortPool().activeThreadCount() > 0);
}

QString Worker::describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("erreur inattendue");
    }
}

void Worker::logDropped(std::exception_ptr error) {
    qWarning("Worker: work failed, its completion is dropped: %s", qUtf8Printable(describe(error)));
}

bool Worker::waitForAll(std::chrono::milliseconds timeout) {
    QElapsedTimer elapsed;
    elapsed.start();
    const auto left = [&] { return int(std::max<qint64>(0, timeout.count() - elapsed.elapsed())); };
    return longPool().waitForDone(left()) && shortPool().waitForDone(left());
}

} // namespace orvane::platform
