/*
 * Checks how the favourites store loads, changes and saves the ordered key list and the sort mode
 * through user defaults. Each case starts from a fresh fake, puts a raw value in it if needed,
 * then builds the store, since loading is done from what is there at construction. The fake's
 * write counter and the store's signals show whether a call really changed something: calls
 * without effect must neither save nor notify. The last test covers a stored list that cannot be
 * read, which is copied elsewhere before a save replaces it.
 */
#include "OrvaneCore/favorites/FavoritesStore.h"
#include "OrvaneCore/model/AudioPlugin.h"
#include "platform/fakes/FakeUserDefaults.h"

#include <gtest/gtest.h>

using namespace orvane;
using orvane::platform::FakeUserDefaults;
using orvane::platform::UserDefaults;

namespace {

TEST(FavoritesStoreTest, LoadsTheStoredKeysOnceEach) {
    struct Case {
        const char* what;
        QVariant stored;
        QStringList keys;
    };
    // A repeated key keeps its first position. One element of the wrong type makes the whole list
    // unreadable, so "a" is not salvaged from the mixed list.
    const Case cases[] = {
        {"duplicates", QStringList{"a", "b", "a"}, {"a", "b"}},
        {"missing", QVariant(), {}},
        {"not strings", QVariantList{"a", qlonglong(2)}, {}},
        {"not an array", QString("a"), {}},
    };
    for (const Case& c : cases) {
        FakeUserDefaults defaults;
        defaults.set(FavoritesStore::keysDefaultsKey, c.stored);
        // Counted after the setup write, so the later check proves that loading alone saves
        // nothing, even when duplicates were dropped.
        const int writesBefore = defaults.writes();
        FavoritesStore store(defaults);
        EXPECT_EQ(store.orderedKeys(), c.keys) << c.what;
        EXPECT_EQ(store.keys(), QSet<QString>(c.keys.cbegin(), c.keys.cend())) << c.what;
        EXPECT_EQ(defaults.writes(), writesBefore) << c.what;
    }
}

TEST(FavoritesStoreTest, MarkingWritesTheWholeListOnlyOnAChange) {
    FakeUserDefaults defaults;
    defaults.set(FavoritesStore::keysDefaultsKey, QStringList{"a", "b"});
    FavoritesStore store(defaults);
    int notifications = 0;
    QObject::connect(&store, &FavoritesStore::keysChanged, [&] { ++notifications; });
    const int writesBefore = defaults.writes();

    // Marking a key that is already a favourite and unmarking one that is not are both no-ops.
    store.setFavorite(true, "a");
    store.setFavorite(false, "x");
    EXPECT_EQ(defaults.writes(), writesBefore);
    EXPECT_EQ(notifications, 0);

    // A new key goes to the end, and removing one closes the gap without disturbing the others.
    // Each of the two changes costs one write and one signal.
    store.setFavorite(true, "c");
    EXPECT_EQ(store.orderedKeys(), QStringList({"a", "b", "c"}));
    store.setFavorite(false, "a");
    EXPECT_EQ(store.orderedKeys(), QStringList({"b", "c"}));
    EXPECT_EQ(store.keys(), QSet<QString>({"b", "c"}));
    EXPECT_EQ(notifications, 2);
    EXPECT_EQ(defaults.writes() - writesBefore, 2);
    // A second store on the same defaults proves that the list was saved and not just held in
    // memory.
    EXPECT_EQ(FavoritesStore(defaults).orderedKeys(), QStringList({"b", "c"}));
}

} // namespace

namespace {

// The stored text is matched with its case, and anything else, including a value of another type,
// falls back to alphabetical.
TEST(FavoritesStoreTest, TheSortModeIsCustomOnlyForItsRawValueAndIsWrittenOnAChange) {
    const struct {
        QVariant stored;
        FavoriteSortMode mode;
    } cases[] = {
        {QString("custom"), FavoriteSortMode::custom},
        {QString("Custom"), FavoriteSortMode::alphabetical},
        {QVariant(), FavoriteSortMode::alphabetical},
        {true, FavoriteSortMode::alphabetical},
    };
    for (const auto& c : cases) {
        FakeUserDefaults defaults;
        defaults.set(FavoritesStore::sortModeDefaultsKey, c.stored);
        EXPECT_EQ(FavoritesStore(defaults).sortMode(), c.mode) << c.stored.toString().toStdString();
    }

    FakeUserDefaults defaults;
    FavoritesStore store(defaults);
    int notifications = 0;
    QObject::connect(&store, &FavoritesStore::sortModeChanged, [&] { ++notifications; });
    // This is already the mode of an empty store, so it saves nothing; only the real change below
    // is written.
    store.setSortMode(FavoriteSortMode::alphabetical);
    EXPECT_EQ(defaults.writes(), 0);
    store.setSortMode(FavoriteSortMode::custom);
    EXPECT_EQ(defaults.string(FavoritesStore::sortModeDefaultsKey), "custom");
    EXPECT_EQ(defaults.writes(), 1);
    EXPECT_EQ(notifications, 1);
}

} // namespace

namespace {

AudioPlugin plugin(const QString& key) {
    return AudioPlugin{.id = key, .name = key, .manufacturer = "Acme", .keyOverride = key};
}

TEST(FavoritesStoreTest, ReorderingKeepsTheSetOfFavourites) {
    // Given keys that are not favourites are dropped, repeats count once, and favourites left out
    // follow in their former order. So c, x, a becomes c, a, then b. An empty list therefore
    // leaves the order alone instead of clearing it.
    const struct {
        QStringList given;
        QStringList order;
    } cases[] = {
        {{"c", "x", "a"}, {"c", "a", "b"}},
        {{"b", "b", "a"}, {"b", "a", "c"}},
        {{}, {"a", "b", "c"}},
        {{"a", "b", "c"}, {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        FakeUserDefaults defaults;
        defaults.set(FavoritesStore::keysDefaultsKey, QStringList{"a", "b", "c"});
        FavoritesStore store(defaults);
        int notifications = 0;
        QObject::connect(&store, &FavoritesStore::orderedKeysChanged, [&] { ++notifications; });
        const bool changes = c.order != QStringList({"a", "b", "c"});
        store.setOrder(c.given);
        EXPECT_EQ(store.orderedKeys(), c.order) << c.given.join(',').toStdString();
        EXPECT_EQ(defaults.stringArray(FavoritesStore::keysDefaultsKey), c.order);
        // One write is the setup above; a second appears only if the order changed.
        EXPECT_EQ(defaults.writes(), changes ? 2 : 1);
        EXPECT_EQ(notifications, changes ? 1 : 0);
        EXPECT_EQ(store.keys(), QSet<QString>({"a", "b", "c"}));
    }
}

TEST(FavoritesStoreTest, TogglingMarksAndUnmarksThePluginsKey) {
    FakeUserDefaults defaults;
    FavoritesStore store(defaults);
    // Each call builds a new plugin object, so the match rests on its key and not on object
    // identity.
    store.toggle(plugin("a"));
    EXPECT_TRUE(store.isFavorite(plugin("a")));
    store.toggle(plugin("a"));
    EXPECT_FALSE(store.isFavorite(plugin("a")));
    EXPECT_TRUE(store.orderedKeys().isEmpty());
    EXPECT_FALSE(store.isCustomOrder());
    store.setSortMode(FavoriteSortMode::custom);
    EXPECT_TRUE(store.isCustomOrder());
}

TEST(FavoritesStoreTest, AnUnreadableKeyListIsKeptAsideOnceBeforeTheFirstSave) {
    const QString aside = QStringLiteral("favoriteComponentKeys.illisible");
    const struct {
        const char* what;
        QVariant stored;
        bool keptAside;
    } cases[] = {
        {"one element that is not a text", QVariantList{"a", qlonglong(2)}, true},
        {"a text", QString("a"), true},
        {"duplicates", QStringList{"a", "a"}, false},
        {"missing", QVariant(), false},
    };
    for (const auto& c : cases) {
        FakeUserDefaults defaults;
        defaults.set(FavoritesStore::keysDefaultsKey, c.stored);
        QStringList lines;
        FavoritesStore store(defaults, [&](LogLevel level, const QString& message) {
            EXPECT_EQ(level, LogLevel::warning);
            lines << message;
        });
        store.setFavorite(true, "b");
        // The copy is compared in normalized form, because the defaults may hold a value in
        // another representation than the one passed in.
        EXPECT_EQ(defaults.object(aside), c.keptAside ? UserDefaults::normalized(c.stored) : QVariant()) << c.what;
        EXPECT_EQ(lines.size(), c.keptAside ? 1 : 0) << c.what;

        // With the copy removed, further saves must not create it again; by then the stored list
        // is the store's own, and a new copy would be of no use.
        defaults.remove(aside);
        store.setOrder({"b"});
        store.setFavorite(true, "c");
        EXPECT_FALSE(defaults.contains(aside)) << c.what;
        if (c.keptAside) {
            EXPECT_EQ(lines, QStringList{QString::fromUtf8("Favoris illisibles : l'ancienne valeur est gardée sous « "
                                                           "favoriteComponentKeys.illisible ».")});
        }
    }
}

} // namespace
