#include "OrvaneCore/uad/UADAuthorizationStore.h"
#include "platform/fakes/FakeUserDefaults.h"

#include <gtest/gtest.h>

using namespace orvane;
using orvane::platform::FakeUserDefaults;

namespace {

TEST(UADAuthorizationStoreTest, ReadsCorrectionsOnlyWhenEveryValueIsABoolean) {
    const std::pair<QVariant, QHash<QString, bool>> cases[] = {
        {QVariant(), {}},
        {QVariantMap{{"a", true}, {"b", false}}, {{"a", true}, {"b", false}}},
        {QVariantMap{{"a", true}, {"b", qlonglong(1)}}, {}},
        {QVariantMap{{"a", QString("true")}}, {}},
        {QVariantList{true}, {}},
    };
    for (const auto& [stored, corrections] : cases) {
        FakeUserDefaults defaults;
        defaults.set(UADAuthorizationStore::correctionsKey, stored);
        const int writesBefore = defaults.writes();
        UADAuthorizationStore store(defaults);
        EXPECT_EQ(store.corrections(), corrections);
        EXPECT_EQ(defaults.writes(), writesBefore);
    }
}

TEST(UADAuthorizationStoreTest, SetCorrectionReplacesWritesTheWholeMapAndSurvivesAReload) {
    FakeUserDefaults defaults;
    defaults.set(UADAuthorizationStore::correctionsKey, QVariantMap{{"kept", false}});
    UADAuthorizationStore store(defaults);
    int notifications = 0;
    QObject::connect(&store, &UADAuthorizationStore::correctionsChanged, [&] { ++notifications; });

    store.setCorrection("key", false);
    store.setCorrection("key", true);
    EXPECT_EQ(notifications, 2);
    EXPECT_EQ(defaults.object(UADAuthorizationStore::correctionsKey), (QVariantMap{{"kept", false}, {"key", true}}));

    const int writesBefore = defaults.writes();
    store.setCorrection("key", true);
    EXPECT_EQ(notifications, 2);
    EXPECT_EQ(defaults.writes(), writesBefore + 1);

    UADAuthorizationStore reloaded(defaults);
    EXPECT_EQ(reloaded.corrections(), (QHash<QString, bool>{{"kept", false}, {"key", true}}));
}

} // namespace
