/*
 * Keeps the favourites twice, as a set for quick lookups and as a list for the manual order, and
 * writes the list to the user defaults. Changes go through setFavorite() and setOrder(), which
 * keep both in step, save, and only then signal. Membership changes announce both keys and order;
 * a reordering announces the order only.
 */
#include "OrvaneCore/favorites/FavoritesStore.h"

#include "OrvaneCore/model/AudioPlugin.h"
#include "OrvaneCore/model/PluginFamily.h"
#include "family/French.h"
#include "platform/MainThread.h"
#include "platform/SharedInstance.h"

#include <QThread>
#include <utility>

namespace orvane {

namespace {

// Present, and not an array of strings only.
bool isUnreadable(const platform::UserDefaults& defaults, const QString& key) {
    if (!defaults.contains(key))
        return false;
    // A difference in length reveals elements that are not strings. An empty array has length 0
    // both ways and counts as readable.
    return defaults.typeOf(key) != platform::UserDefaults::Type::Array ||
           defaults.stringArray(key).size() != defaults.array(key).size();
}

QStringList storedKeys(const platform::UserDefaults& defaults, const QString& key) {
    QStringList keys = defaults.stringArray(key);
    keys.removeDuplicates();
    return keys;
}

} // namespace

// The set is filled from the list, so orderedKeys_ must stay declared before keys_ in the class.
// Marking an unreadable value here is what lets the first save keep it aside.
FavoritesStore::FavoritesStore(platform::UserDefaults& defaults, UnreadableStoredValue::Journal journal,
                               QObject* parent)
    : QObject(parent), defaults_(defaults),
      unreadableKeys_(defaults, keysDefaultsKey,
                      QStringLiteral("Favoris illisibles : l'ancienne valeur est gardée sous %1.")
                          .arg(French::quoted(UnreadableStoredValue::asideKey(keysDefaultsKey))),
                      std::move(journal)),
      orderedKeys_(storedKeys(defaults, keysDefaultsKey)), keys_(orderedKeys_.cbegin(), orderedKeys_.cend()),
      sortMode_(
          FavoriteSortMode::fromRaw(defaults.string(sortModeDefaultsKey)).value_or(FavoriteSortMode::alphabetical)) {
    if (isUnreadable(defaults, keysDefaultsKey))
        unreadableKeys_.markUnreadable();
}

FavoritesStore& FavoritesStore::shared() {
    return platform::SharedInstance<FavoritesStore>::get();
}

std::unique_ptr<FavoritesStore> FavoritesStore::makeShared() {
    return std::make_unique<FavoritesStore>(platform::UserDefaults::standard(), UnreadableStoredValue::sharedJournal());
}

bool FavoritesStore::isFavorite(const AudioPlugin& plugin) const {
    return keys_.contains(plugin.componentKey());
}

void FavoritesStore::setFavorite(bool favorite, const QString& componentKey) {
    Q_ASSERT(platform::MainThread::isCurrent());
    // Already in the wanted state: no save and no signal, and a favourite set again keeps its
    // place.
    if (keys_.contains(componentKey) == favorite)
        return;
    if (favorite) {
        keys_.insert(componentKey);
        orderedKeys_.append(componentKey);
    } else {
        keys_.remove(componentKey);
        orderedKeys_.removeAll(componentKey);
    }
    saveKeys();
    emit keysChanged();
    emit orderedKeysChanged();
}

void FavoritesStore::toggle(const AudioPlugin& plugin) {
    setFavorite(!isFavorite(plugin), plugin.componentKey());
}

void FavoritesStore::setOrder(const QStringList& componentKeys) {
    Q_ASSERT(platform::MainThread::isCurrent());
    QStringList ordered;
    QSet<QString> taken;
    // Adding the current list at the end ensures that no favourite gets lost when the given keys
    // are incomplete. With favourites a, b, c, the keys c, x, a, c give c, a, b: x is not a
    // favourite and the second c is already taken.
    for (const QString& key : componentKeys + orderedKeys_) {
        if (keys_.contains(key) && !taken.contains(key)) {
            taken.insert(key);
            ordered.append(key);
        }
    }
    if (ordered == orderedKeys_)
        return;
    orderedKeys_ = std::move(ordered);
    saveKeys();
    emit orderedKeysChanged();
}

bool FavoritesStore::isCustomOrderInitialized() const {
    return defaults_.boolValue(customOrderInitializedDefaultsKey);
}

// Emits no signal. FavoritesOrder::setSortMode() calls it once the orders are seeded, and skips
// the seeding from then on.
void FavoritesStore::markCustomOrderInitialized() {
    defaults_.set(customOrderInitializedDefaultsKey, true);
}

void FavoritesStore::saveKeys() {
    // Must come before the write, which replaces the very value to be kept.
    unreadableKeys_.keepBeforeSave();
    defaults_.set(keysDefaultsKey, orderedKeys_);
}

void FavoritesStore::setSortMode(FavoriteSortMode mode) {
    Q_ASSERT(platform::MainThread::isCurrent());
    if (mode == sortMode_)
        return;
    sortMode_ = mode;
    defaults_.set(sortModeDefaultsKey, mode.rawValue());
    emit sortModeChanged();
}

// A property of PluginFamily (declared there) that reads this store.
bool PluginFamily::isFavorite() const {
    // One favourite variant is enough; a family without variants is not a favourite. Reads the
    // shared store, even where a caller works with another one.
    const QSet<QString>& favorites = FavoritesStore::shared().keys();
    return std::any_of(variants.cbegin(), variants.cend(),
                       [&](const AudioPlugin& member) { return favorites.contains(member.componentKey()); });
}

} // namespace orvane
