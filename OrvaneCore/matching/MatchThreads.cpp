#include "OrvaneCore/matching/MatchThreads.h"

#include <QThread>

#include <algorithm>

namespace orvane {

QThreadPool& MatchThreads::pool() {
    // Never destroyed: finish() ends its threads at quit. One core is left to the thread that
    // waits for the slices.
    static QThreadPool* threads = [] {
        auto* pool = new QThreadPool;
        pool->setMaxThreadCount(std::max(2, QThread::idealThreadCount() - 1));
        return pool;
    }();
    return *threads;
}

bool MatchThreads::finish(std::chrono::milliseconds timeout) {
    // A wait that sees every task done also joins the pool's threads.
    return pool().waitForDone(int(timeout.count()));
}

} // namespace orvane
