/*
 * Checks a store that maps a component key to the plugin type the user chose, kept in the user
 * defaults. Each test builds a store over fake defaults, changes it through setOverride,
 * assignOverrides or askType, then checks the map in memory, the saved object, the number of
 * writes and the change signal. The store loads the saved map when it is constructed, so seeding
 * has to come first, and a second store over the same defaults shows what survives a reload.
 */
#include "OrvaneCore/library/PluginTypeOverrideStore.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "platform/fakes/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace orvane;
using orvane::platform::FakeUserDefaults;
using orvane::platform::ScriptedPrompter;

namespace {

// The same string serves as id and keyOverride, so expected maps can use the short keys passed in
// here, such as "a".
AudioPlugin pluginWithKey(const QString& key, PluginType detected = PluginType::unknown) {
    return AudioPlugin{
        .id = key, .name = "Chorus", .manufacturer = "Maker", .detectedType = detected, .keyOverride = key};
}

class PluginTypeOverrideStoreTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the write count, the scripted answers and
    // the recorded alerts start afresh.
    FakeUserDefaults defaults;
    ScriptedPrompter prompter;
};

TEST_F(PluginTypeOverrideStoreTest, ReadsKnownTypesAndDropsTheRestOrEverything) {
    using T = PluginType;
    // An unknown type name costs only its own entry: "synth" is dropped and "b" stays. A value
    // that is not a string discards the whole map, so {"a": "effect", "b": 2} gives nothing
    // although "a" is readable. A stored value that is not a map also gives nothing.
    const std::pair<QVariant, QHash<QString, PluginType>> cases[] = {
        {QVariant(), {}},
        {QVariantMap{{"a", QString("generator")}, {"b", QString("effect")}}, {{"a", T::generator}, {"b", T::effect}}},
        {QVariantMap{{"a", QString("synth")}, {"b", QString("musicEffect")}}, {{"b", T::musicEffect}}},
        {QVariantMap{{"a", QString("effect")}, {"b", qlonglong(2)}}, {}},
        {QString("effect"), {}},
    };
    for (const auto& [stored, overrides] : cases) {
        // This local hides the fixture's member, so no case sees the value of the one before it.
        FakeUserDefaults defaults;
        defaults.set(PluginTypeOverrideStore::defaultsKey, stored);
        // Taken after the seeding, so the comparison covers the constructor alone: loading must
        // not write back, even when it drops entries.
        const int writesBefore = defaults.writes();
        PluginTypeOverrideStore store(defaults, prompter);
        EXPECT_EQ(store.overrides(), overrides);
        EXPECT_EQ(defaults.writes(), writesBefore);
    }
}

TEST_F(PluginTypeOverrideStoreTest, ACorrectionBelongsToTheComponentKey) {
    PluginTypeOverrideStore store(defaults, prompter);
    AudioPlugin system = pluginWithKey("aufx-chor-Mkr", PluginType::effect);
    // The copy keeps keyOverride, so a different id still leaves both records with one component
    // key, and a type set through system is found through user.
    AudioPlugin user = system;
    user.id = "user copy";
    // The record's own override is not the store's business.
    user.typeOverride = PluginType::mixer;
    const AudioPlugin other = pluginWithKey("aufx-othr-Mkr", PluginType::effect);

    // With no override stored, effectiveType falls back on the detected type.
    EXPECT_EQ(store.effectiveType(user), PluginType::effect);
    store.setOverride(PluginType::instrument, system);
    EXPECT_EQ(store.override(user), PluginType::instrument);
    EXPECT_EQ(store.effectiveType(user), PluginType::instrument);
    EXPECT_EQ(store.override(other), std::nullopt);
    EXPECT_EQ(store.effectiveType(other), PluginType::effect);
}

TEST_F(PluginTypeOverrideStoreTest, EverySetWritesTheWholeMapOnlyChangesNotify) {
    PluginTypeOverrideStore store(defaults, prompter);
    int notifications = 0;
    QObject::connect(&store, &PluginTypeOverrideStore::overridesChanged, [&] { ++notifications; });
    const AudioPlugin a = pluginWithKey("a");
    const AudioPlugin b = pluginWithKey("b");

    store.setOverride(PluginType::effect, a);
    store.setOverride(PluginType::musicEffect, b);
    EXPECT_EQ(notifications, 2);
    EXPECT_EQ(defaults.object(PluginTypeOverrideStore::defaultsKey),
              (QVariantMap{{"a", QString("effect")}, {"b", QString("musicEffect")}}));

    // Two calls that leave the map as it was, one repeating a value and one removing an absent
    // key, still write once each but send no signal.
    const int writesBefore = defaults.writes();
    store.setOverride(PluginType::effect, a);
    store.setOverride(std::nullopt, pluginWithKey("absent"));
    EXPECT_EQ(defaults.writes(), writesBefore + 2);
    EXPECT_EQ(notifications, 2);

    // Removing a key that exists is a real change, so it notifies.
    store.setOverride(std::nullopt, b);
    EXPECT_EQ(notifications, 3);
    PluginTypeOverrideStore reloaded(defaults, prompter);
    EXPECT_EQ(reloaded.overrides(), (QHash<QString, PluginType>{{"a", PluginType::effect}}));
}

TEST_F(PluginTypeOverrideStoreTest, AnUnknownStoredTypeDisappearsAtTheNextWrite) {
    defaults.set(PluginTypeOverrideStore::defaultsKey, QVariantMap{{"a", QString("synth")}, {"b", QString("mixer")}});
    PluginTypeOverrideStore store(defaults, prompter);
    // The save writes the map held in memory, {b, c}, and does not add "c" to the stored object.
    // That is how "a", dropped on load, leaves the defaults.
    store.setOverride(PluginType::effect, pluginWithKey("c"));
    EXPECT_EQ(defaults.object(PluginTypeOverrideStore::defaultsKey),
              (QVariantMap{{"b", QString("mixer")}, {"c", QString("effect")}}));
}

TEST_F(PluginTypeOverrideStoreTest, AssigningTheWholeMapNotifiesAChangeAndWritesNothing) {
    PluginTypeOverrideStore store(defaults, prompter);
    int notifications = 0;
    QObject::connect(&store, &PluginTypeOverrideStore::overridesChanged, [&] { ++notifications; });
    const QHash<QString, PluginType> map = {{"a", PluginType::instrument}};
    // The first assignment replaces an empty map and notifies; the second brings an equal map and
    // stays silent.
    store.assignOverrides(map);
    store.assignOverrides(map);
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(store.overrides(), map);
    EXPECT_EQ(defaults.writes(), 0);
}

TEST_F(PluginTypeOverrideStoreTest, TheTypeQuestion) {
    PluginTypeOverrideStore store(defaults, prompter);
    AudioPlugin plugin = pluginWithKey("aumu-ana1-Mkr");
    plugin.name = "Analog One";

    std::optional<QVariant> storedWhenAnswered;
    prompter.onAlert = [&](const platform::AlertRequest&) { return platform::AlertResponse{1, false, {}}; };
    // The slot reads the defaults while the signal is being sent, so the check below proves that
    // the save comes before the notification. A listener can rely on finding the new map there.
    QObject::connect(&store, &PluginTypeOverrideStore::overridesChanged,
                     [&] { storedWhenAnswered = defaults.object(PluginTypeOverrideStore::defaultsKey); });
    EXPECT_EQ(store.askType(plugin), PluginType::effect);
    EXPECT_EQ(storedWhenAnswered, QVariant(QVariantMap{{"aumu-ana1-Mkr", QString("effect")}}));

    ASSERT_EQ(prompter.alerts.size(), 1u);
    const platform::AlertRequest& alert = prompter.alerts[0];
    EXPECT_EQ(alert.style, platform::AlertRequest::Style::Informational);
    EXPECT_EQ(alert.title, QString::fromUtf8("S'agit-il d'un Effet ou d'un Instrument ?"));
    EXPECT_EQ(alert.text, QString::fromUtf8("Le type de « Analog One » (Maker) n'a pas pu être déterminé "
                                            "automatiquement. Votre choix sera mémorisé pour ce plugin."));
    EXPECT_EQ(alert.buttons, (QStringList{"Instrument", "Effet audio", "Annuler"}));

    prompter.onAlert = nullptr;
    prompter.answerButton(0);
    // A stored choice does not stop askType from asking again: button 0 replaces effect with
    // instrument.
    EXPECT_EQ(store.askType(plugin), PluginType::instrument);
    EXPECT_EQ(store.override(plugin), PluginType::instrument);

    // Here nullopt means that no choice was made, whereas setOverride takes nullopt as a removal.
    // askType must therefore not pass it on, or cancelling would erase the stored instrument.
    const int writesBefore = defaults.writes();
    prompter.answerButton(2); // "Annuler"
    EXPECT_EQ(store.askType(plugin), std::nullopt);
    EXPECT_EQ(store.askType(plugin), std::nullopt); // dismissed without a choice
    EXPECT_EQ(defaults.writes(), writesBefore);
    EXPECT_EQ(store.override(plugin), PluginType::instrument);
}

} // namespace
