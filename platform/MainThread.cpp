/*
 * Compares the calling thread with the one that the application object lives in.
 */
#include "platform/MainThread.h"

#include <QCoreApplication>
#include <QThread>

namespace orvane::platform {

bool MainThread::isCurrent() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace orvane::platform
