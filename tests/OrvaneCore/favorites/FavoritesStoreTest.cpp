#include "OrvaneCore/favorites/FavoritesStore.h"
#include "platform/fakes/FakeUserDefaults.h"

#include <gtest/gtest.h>

using namespace orvane;
using orvane::platform::FakeUserDefaults;

namespace {

TEST(FavoritesStoreTest, LoadsTheStoredKeysOnceEach) {
    struct Case {
        const char* what;
        QVariant stored;
        QStringList keys;
    };
    const Case cases[] = {
        {"duplicates", QStringList{"a", "b", "a"}, {"a", "b"}},
        {"missing", QVariant(), {}},
        {"not strings", QVariantList{"a", qlonglong(2)}, {}},
        {"not an array", QString("a"), {}},
    };
    for (const Case& c : cases) {
        FakeUserDefaults defaults;
        defaults.set(FavoritesStore::keysDefaultsKey, c.stored);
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

    store.setFavorite(true, "a");
    store.setFavorite(false, "x");
    EXPECT_EQ(defaults.writes(), writesBefore);
    EXPECT_EQ(notifications, 0);

    store.setFavorite(true, "c");
    EXPECT_EQ(store.orderedKeys(), QStringList({"a", "b", "c"}));
    store.setFavorite(false, "a");
    EXPECT_EQ(store.orderedKeys(), QStringList({"b", "c"}));
    EXPECT_EQ(store.keys(), QSet<QString>({"b", "c"}));
    EXPECT_EQ(notifications, 2);
    EXPECT_EQ(defaults.writes() - writesBefore, 2);
    EXPECT_EQ(FavoritesStore(defaults).orderedKeys(), QStringList({"b", "c"}));
}

} // namespace

namespace {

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
    store.setSortMode(FavoriteSortMode::alphabetical);
    EXPECT_EQ(defaults.writes(), 0);
    store.setSortMode(FavoriteSortMode::custom);
    EXPECT_EQ(defaults.string(FavoritesStore::sortModeDefaultsKey), "custom");
    EXPECT_EQ(defaults.writes(), 1);
    EXPECT_EQ(notifications, 1);
}

} // namespace
