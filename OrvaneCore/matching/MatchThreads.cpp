#include "OrvaneCore/matching/MatchThreads.h"

#include <QThread>

#include <algorithm>

namespace orvane {

QThreadPool& MatchThreads::pool() {
    // Never destroyed: its idle threads end with the process. One core is left to the thread
    // that waits for the slices.
    static QThreadPool* threads = [] {
        auto* pool = new QThreadPool;
        pool->setMaxThreadCount(std::max(2, QThread::idealThreadCount() - 1));
        return pool;
    }();
    return *threads;
}

} // namespace orvane
