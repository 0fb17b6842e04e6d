#pragma once
// The user's favourite plug-ins, by component key, kept in the user defaults
// ("favoriteComponentKeys", in the user's manual order), and the sort mode of the favourites and
// their groups ("favoritesSortMode"). One app-wide instance, on the main thread; families,
// counts and filters read keys(), views listen to keysChanged().

#include "OrvaneCore/favorites/FavoriteSortMode.h"
#include "OrvaneCore/favorites/UnreadableStoredValue.h"
#include "platform/UserDefaults.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

namespace orvane {

class AudioPlugin;

class FavoritesStore : public QObject {
    Q_OBJECT

public:
    static inline const QString keysDefaultsKey = QStringLiteral("favoriteComponentKeys");
    static inline const QString sortModeDefaultsKey = QStringLiteral("favoritesSortMode");
    static inline const QString customOrderInitializedDefaultsKey = QStringLiteral("favoritesCustomOrderInitialized");

    // Reads the stored keys once, each at its first occurrence; a missing value or anything but
    // an array of strings gives no favourites, and such a value is kept aside before the first
    // save over it, with a line in `journal`. The mode is custom only for the text "custom".
    // Writes nothing.
    explicit FavoritesStore(platform::UserDefaults& defaults, UnreadableStoredValue::Journal journal = {},
                            QObject* parent = nullptr);

    static FavoritesStore& shared();
    static std::unique_ptr<FavoritesStore> makeShared();

    // The favourites in manual order, each once; keys() holds the same keys.
    const QStringList& orderedKeys() const { return orderedKeys_; }
    const QSet<QString>& keys() const { return keys_; }
    bool isFavorite(const AudioPlugin& plugin) const;

    // A new favourite comes last in the manual order. Writes the whole list, only on a change.
    void setFavorite(bool favorite, const QString& componentKey);
    void toggle(const AudioPlugin& plugin);
    // The given favourites first, each once, then the other favourites in their order; keys
    // that are not favourites are dropped. Writes only when the order changes.
    void setOrder(const QStringList& componentKeys);

    FavoriteSortMode sortMode() const { return sortMode_; }
    bool isCustomOrder() const { return sortMode_ == FavoriteSortMode::custom; }

    // Whether the manual orders were seeded at a first switch to the custom mode; read at each
    // call, false when missing. Once set it stays set.
    bool isCustomOrderInitialized() const;
    void markCustomOrderInitialized();
    // Writes the raw value, only on a change.
    void setSortMode(FavoriteSortMode mode);

signals:
    void orderedKeysChanged();
    void keysChanged();
    void sortModeChanged();

private:
    void saveKeys();

    platform::UserDefaults& defaults_;
    UnreadableStoredValue unreadableKeys_;
    QStringList orderedKeys_;
    QSet<QString> keys_;
    FavoriteSortMode sortMode_;
};

} // namespace orvane
