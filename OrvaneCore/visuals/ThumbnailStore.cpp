#include "OrvaneCore/visuals/ThumbnailStore.h"

#include "platform/SharedInstance.h"

#include <QThread>

namespace orvane {

ThumbnailStore::ThumbnailStore(QObject* parent) : QObject(parent) {}

ThumbnailStore& ThumbnailStore::shared() {
    return platform::SharedInstance<ThumbnailStore>::get();
}

std::unique_ptr<ThumbnailStore> ThumbnailStore::makeShared() {
    return std::make_unique<ThumbnailStore>();
}

void ThumbnailStore::setExisting(const QSet<QString>& keys) {
    Q_ASSERT(QThread::currentThread() == thread());
    if (keys == existing_)
        return;
    existing_ = keys;
    emit existingChanged();
}

} // namespace orvane
