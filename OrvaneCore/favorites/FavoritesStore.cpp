#include "OrvaneCore/favorites/FavoritesStore.h"

#include "platform/SharedInstance.h"

#include <QThread>

namespace orvane {

namespace {

QStringList storedKeys(const platform::UserDefaults& defaults, const QString& key) {
    QStringList keys;
    for (const QVariant& value : defaults.array(key)) {
        if (value.typeId() != QMetaType::QString)
            return {};
        keys << value.toString();
    }
    keys.removeDuplicates();
    return keys;
}

} // namespace

FavoritesStore::FavoritesStore(platform::UserDefaults& defaults, QObject* parent)
    : QObject(parent), defaults_(defaults), orderedKeys_(storedKeys(defaults, keysDefaultsKey)),
      keys_(orderedKeys_.cbegin(), orderedKeys_.cend()),
      sortMode_(
          FavoriteSortMode::fromRaw(defaults.string(sortModeDefaultsKey)).value_or(FavoriteSortMode::alphabetical)) {}

FavoritesStore& FavoritesStore::shared() {
    return platform::SharedInstance<FavoritesStore>::get();
}

std::unique_ptr<FavoritesStore> FavoritesStore::makeShared() {
    return std::make_unique<FavoritesStore>(platform::UserDefaults::standard());
}

void FavoritesStore::setFavorite(bool favorite, const QString& componentKey) {
    Q_ASSERT(QThread::currentThread() == thread());
    if (keys_.contains(componentKey) == favorite)
        return;
    if (favorite) {
        keys_.insert(componentKey);
        orderedKeys_.append(componentKey);
    } else {
        keys_.remove(componentKey);
        orderedKeys_.removeAll(componentKey);
    }
    defaults_.set(keysDefaultsKey, orderedKeys_);
    emit keysChanged();
    emit orderedKeysChanged();
}

void FavoritesStore::setSortMode(FavoriteSortMode mode) {
    Q_ASSERT(QThread::currentThread() == thread());
    if (mode == sortMode_)
        return;
    sortMode_ = mode;
    defaults_.set(sortModeDefaultsKey, mode.rawValue());
    emit sortModeChanged();
}

} // namespace orvane
