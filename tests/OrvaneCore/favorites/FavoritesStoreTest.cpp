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
