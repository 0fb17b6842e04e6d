/*
 * Checks a store of hidden plug-ins, manufacturers, types and UAD profile entries that lives in
 * user defaults. The tests build a store on a fake defaults object, drive it, and read the result
 * back from its getters, from the saved settings and from the number of writes. The fixture adds
 * two listeners: one counts the store's change signal, the other notes which keys reach the UAD
 * authorization store as corrections. Those corrections go to a separate defaults object, so the
 * write counts concern the hidden items alone. The later tests treat a family as a plain list of
 * plug-ins and check how one reason is chosen for it and removed from it.
 */
#include "OrvaneCore/library/HiddenItemsStore.h"
#include "OrvaneCore/library/PluginListKeys.h"
#include "OrvaneCore/library/UADProfileFollower.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/uad/UADAuthorizationStore.h"
#include "platform/SharedInstance.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "tests/support/core/FakeDAWDriver.h"
#include "tests/support/core/LibraryServices.h"

#include <gtest/gtest.h>

using namespace orvane;
using orvane::platform::FakeUserDefaults;
using Reason = HiddenItemsStore::Reason;

namespace {

// The key serves as both id and component key override, so plugin("a") is listed under "a" with
// the label "Plug a — Maker". Without a visual key argument the override stays empty.
AudioPlugin plugin(const QString& key, const QString& manufacturer = "Maker", PluginType type = PluginType::effect,
                   std::optional<QString> visualKey = std::nullopt) {
    return AudioPlugin{.id = key,
                       .name = "Plug " + key,
                       .manufacturer = manufacturer,
                       .detectedType = type,
                       .keyOverride = key,
                       .visualKeyOverride = visualKey};
}

// Every store of these tests records its UAD corrections in `uad`, whose keys are listed in
// the order they were first corrected.
class HiddenItemsStoreTest : public ::testing::Test {
protected:
    // The signal carries no key, so the new ones are found by comparing with the previous
    // snapshot. If one signal brought several new keys, they would be appended in hash order; the
    // order checks below therefore rely on one signal per key.
    HiddenItemsStoreTest() {
        QObject::connect(&uad, &UADAuthorizationStore::correctionsChanged, [this] {
            for (auto it = uad.corrections().cbegin(); it != uad.corrections().cend(); ++it) {
                if (!seenCorrections.contains(it.key()))
                    correctedKeys.append(it.key());
            }
            seenCorrections = uad.corrections();
        });
    }

    // Connect before the operations to be counted: changes made earlier are missed. The return
    // value is the count at connection time, so the tests read the field afterwards instead.
    int countNotifications(HiddenItemsStore& store) {
        QObject::connect(&store, &HiddenItemsStore::changed, [this] { ++notifications; });
        return notifications;
    }

    // The store under test writes here, while the corrections go to the services' own defaults.
    // Sharing one object would mix both into writes().
    FakeUserDefaults defaults;
    orvane::testing::LibraryServices services;
    // These two references point into the services, which must therefore stay declared above them.
    FakeUserDefaults& uadDefaults = services.storeDefaults;
    UADAuthorizationStore& uad = services.uad;
    // The stores are built from defaults alone, so they reach this object through the shared
    // instance. Being declared after the services, the scope ends before they are destroyed.
    platform::SharedInstance<UADProfileFollower>::Scope uadScope{uad};
    QStringList correctedKeys;
    // Snapshot from the last signal. Clearing correctedKeys leaves it untouched, so a key already
    // corrected in a test is not listed a second time.
    QHash<QString, bool> seenCorrections;
    int notifications = 0;
};

// One bad element voids its whole collection: with "a" holding a text and "b" the number 1, "a" is
// not kept either.
TEST_F(HiddenItemsStoreTest, AMalformedSettingGivesAnEmptyCollection) {
    struct Case {
        QString key;
        QVariant stored;
    };
    // The cases go in pairs for each setting: first the right container with one element of the
    // wrong kind, then the wrong container.
    const Case cases[] = {
        {HiddenItemsStore::pluginsKey, QVariantMap{{"a", QString("A — M")}, {"b", qlonglong(1)}}},
        {HiddenItemsStore::pluginsKey, QVariantList{QString("a")}},
        {HiddenItemsStore::uadProfilePluginsKey, QVariantMap{{"a", true}}},
        {HiddenItemsStore::uadProfilePluginsKey, QString("a")},
        {HiddenItemsStore::manufacturersKey, QVariantList{QString("Maker"), qlonglong(3)}},
        {HiddenItemsStore::manufacturersKey, QString("Maker")},
        {HiddenItemsStore::typesKey, QVariantList{QString("effect"), QVariantMap()}},
        {HiddenItemsStore::typesKey, QVariantMap{{"effect", QString("effect")}}},
    };
    for (const Case& c : cases) {
        // Hides the fixture's member on purpose: each case starts with no setting and a write
        // count of zero, so the single write expected below is the set() on the next line. Reading
        // a bad value does not write a corrected one back.
        FakeUserDefaults defaults;
        defaults.set(c.key, c.stored);
        HiddenItemsStore store(defaults);
        EXPECT_TRUE(store.isEmpty()) << c.key.toStdString();
        EXPECT_EQ(defaults.writes(), 1);
    }
}

TEST_F(HiddenItemsStoreTest, ReadsTheFourSettingsAndDropsUnknownTypes) {
    defaults.set(HiddenItemsStore::pluginsKey, QVariantMap{{"a", QString("A — M")}});
    defaults.set(HiddenItemsStore::manufacturersKey, QVariantList{QString("Maker"), QString("Other")});
    // A text that names no type is dropped alone and its neighbours stay, unlike an element that
    // is not a text, which empties the whole list. Here "bogus" and "synth" go and "effect"
    // remains.
    defaults.set(HiddenItemsStore::typesKey, QVariantList{QString("effect"), QString("bogus"), QString("synth")});
    defaults.set(HiddenItemsStore::uadProfilePluginsKey, QVariantMap{{"u", QString("U — UA")}});
    HiddenItemsStore store(defaults);
    EXPECT_EQ(store.plugins(), (QHash<QString, QString>{{"a", "A — M"}}));
    EXPECT_EQ(store.manufacturers(), (QSet<QString>{"Maker", "Other"}));
    EXPECT_EQ(store.types(), (QSet<PluginType>{PluginType::effect}));
    EXPECT_EQ(store.uadProfilePlugins(), (QHash<QString, QString>{{"u", "U — UA"}}));
    // The four writes are the set() calls above; loading adds none, even though two type names
    // were dropped.
    EXPECT_EQ(defaults.writes(), 4);
}

// Each operation saves all four settings, whichever one it touched. Lists are saved sorted, so the
// same content gives the same stored value whatever the order of the calls.
TEST_F(HiddenItemsStoreTest, EveryOperationWritesTheFourSettingsInStandardOrder) {
    HiddenItemsStore store(defaults);
    store.setType(true, PluginType::instrument);
    store.setType(true, PluginType::effect);
    // Given as b, A, a and expected back as A, a, b.
    for (const QString name : {"b", "A", "a"})
        store.setManufacturer(true, name);
    store.setPlugin(true, plugin("aufx-abcd-Mkr"));
    store.applyUADProfile({{plugin("aufx-uadx-UAD!", "Universal Audio"), true}});

    EXPECT_EQ(defaults.object(HiddenItemsStore::typesKey), (QVariantList{QString("effect"), QString("instrument")}));
    EXPECT_EQ(defaults.object(HiddenItemsStore::manufacturersKey),
              (QVariantList{QString("A"), QString("a"), QString("b")}));
    // The saved value is the label "name — manufacturer" as it was when the plug-in was hidden.
    EXPECT_EQ(defaults.object(HiddenItemsStore::pluginsKey),
              (QVariantMap{{"aufx-abcd-Mkr", QString::fromUtf8("Plug aufx-abcd-Mkr — Maker")}}));
    EXPECT_EQ(defaults.object(HiddenItemsStore::uadProfilePluginsKey),
              (QVariantMap{{"aufx-uadx-UAD!", QString::fromUtf8("Plug aufx-uadx-UAD! — Universal Audio")}}));
    // Two types, three manufacturers, one plug-in and one profile make seven operations, hence 28
    // writes. The three calls that follow change nothing and still bring it to 40.
    EXPECT_EQ(defaults.writes(), 7 * 4);

    // Nothing to change still writes; an empty profile too.
    store.setType(true, PluginType::effect);
    store.unhidePlugin("absent");
    store.applyUADProfile({});
    EXPECT_EQ(defaults.writes(), 10 * 4);

    // A second store on the same defaults proves that what was written is also what the reader
    // accepts.
    HiddenItemsStore reloaded(defaults);
    EXPECT_EQ(reloaded.plugins(), store.plugins());
    EXPECT_EQ(reloaded.manufacturers(), store.manufacturers());
    EXPECT_EQ(reloaded.types(), store.types());
    EXPECT_EQ(reloaded.uadProfilePlugins(), store.uadProfilePlugins());
}

// Writing and notifying follow different rules: an operation that changes nothing still saves, but
// readers do not hear of it.
TEST_F(HiddenItemsStoreTest, ReadersHearOnceForEveryRealChange) {
    HiddenItemsStore store(defaults);
    countNotifications(store);
    const QList<AudioPlugin> family = {plugin("m"), plugin("s"), plugin("ms")};

    // Three members are added in one step, so readers hear once and not three times.
    store.setFamily(true, family);
    EXPECT_EQ(notifications, 1);
    store.setFamily(true, family);
    store.setManufacturer(false, "Maker");
    store.setType(false, PluginType::effect);
    store.clearUADProfile();
    store.applyUADProfile({{plugin("x"), false}});
    EXPECT_EQ(notifications, 1);
    // "m" is already hidden, but its label goes from "Plug m — Maker" to "Plug m — Renamed", and a
    // new label counts as a change.
    store.setPlugin(true, plugin("m", "Renamed"));
    EXPECT_EQ(notifications, 2);
    store.setType(true, PluginType::mixer);
    store.removeAll();
    store.removeAll();
    // The type is the third notification and the first removeAll() the fourth; the second finds
    // nothing to remove.
    EXPECT_EQ(notifications, 4);
}

// The assign methods replace a collection in memory and leave saving to others. They compare
// first: six calls give four notifications, as two of them repeat the value already held.
TEST_F(HiddenItemsStoreTest, WholeCollectionAssignmentsNotifyAChangeAndWriteNothing) {
    HiddenItemsStore store(defaults);
    countNotifications(store);
    store.assignPlugins({{"a", "A — M"}});
    store.assignPlugins({{"a", "A — M"}});
    store.assignManufacturers({"Maker"});
    store.assignTypes({PluginType::effect});
    store.assignUADProfilePlugins({{"u", "U — UA"}});
    store.assignUADProfilePlugins({{"u", "U — UA"}});
    EXPECT_EQ(notifications, 4);
    EXPECT_EQ(defaults.writes(), 0);
    EXPECT_TRUE(store.isHiddenByUADProfile(plugin("u")));
}

// A hidden type or manufacturer is named before any entry by key. After those, the component key
// is looked up in the hand list and then in the profile, and the visual key comes later. So "uad"
// with the visual key "hand" is reported as hidden by the profile.
TEST_F(HiddenItemsStoreTest, TheFirstReasonThatHoldsWins) {
    // Detected as an instrument, a type hidden below, yet shown because the correction to effect
    // is what counts. The next one goes the other way, to a hidden mixer.
    AudioPlugin overriddenToEffect = plugin("over", "Maker", PluginType::instrument);
    overriddenToEffect.typeOverride = PluginType::effect;
    AudioPlugin overriddenToMixer = plugin("over", "Maker", PluginType::instrument);
    overriddenToMixer.typeOverride = PluginType::mixer;

    struct Case {
        const char* what;
        AudioPlugin plugin;
        std::optional<Reason> reason;
    };
    const Case cases[] = {
        {"type before hand", plugin("hand", "Maker", PluginType::instrument), Reason::type(PluginType::instrument)},
        {"manufacturer before hand", plugin("hand", "Hidden Maker"), Reason::manufacturer("Hidden Maker")},
        {"manufacturers compare exactly", plugin("other", "hidden maker"), std::nullopt},
        {"the override's type, not the detected one", overriddenToEffect, std::nullopt},
        {"an override that is hidden", overriddenToMixer, Reason::type(PluginType::mixer)},
        {"by hand before the profile", plugin("both"), Reason::plugin()},
        {"the profile's component key before the hand's visual key", plugin("uad", "Maker", PluginType::effect, "hand"),
         Reason::uadProfile()},
        {"by hand under the visual key", plugin("other", "Maker", PluginType::effect, "hand"), Reason::plugin()},
        {"the profile under the visual key", plugin("other", "Maker", PluginType::effect, "uad"), Reason::uadProfile()},
        {"visible", plugin("other", "Maker", PluginType::effect, "other-visual"), std::nullopt},
    };

    HiddenItemsStore store(defaults);
    store.setType(true, PluginType::instrument);
    store.setType(true, PluginType::mixer);
    store.setManufacturer(true, "Hidden Maker");
    store.setPlugin(true, plugin("hand"));
    store.setPlugin(true, plugin("both"));
    // "both" is now in the hand list and in the profile, which lets its case tell which of the two
    // is named.
    store.applyUADProfile({{plugin("both"), true}, {plugin("uad"), true}});
    // Filled in the order of the cases, so that flags[i] below answers for cases[i].
    QList<AudioPlugin> all;
    for (const Case& c : cases) {
        EXPECT_EQ(store.hiddenReason(c.plugin), c.reason) << c.what;
        EXPECT_EQ(store.isHiddenForAnyReason(c.plugin), c.reason.has_value()) << c.what;
        all << c.plugin;
    }
    // The same tests for a whole list at once.
    const std::vector<bool> flags = store.hiddenFlags(all, PluginListKeys(all));
    // Must stop here on a mismatch, as the loop indexes the cases by the number of flags. The
    // answers go by position and not by key: "over" occurs twice, shown first and hidden the
    // second time.
    ASSERT_EQ(flags.size(), std::size(cases));
    for (std::size_t i = 0; i < flags.size(); ++i)
        EXPECT_EQ(flags[i], cases[i].reason.has_value()) << cases[i].what;
}

// Causes add up, and removing one uncovers the next: the instrument hidden by type and by hand is
// still hidden by hand once its type is shown again.
TEST_F(HiddenItemsStoreTest, UnhidingRemovesOnlyTheCauseNamed) {
    HiddenItemsStore store(defaults);
    const AudioPlugin synth = plugin("synth", "Maker", PluginType::instrument);
    store.setPlugin(true, synth);
    store.setType(true, PluginType::instrument);
    ASSERT_EQ(store.hiddenReason(synth), Reason::type(PluginType::instrument));

    // The reason's payload is removed, whatever the plug-in says.
    store.unhide(Reason::type(PluginType::instrument), plugin("fx"));
    EXPECT_FALSE(store.isTypeHidden(PluginType::instrument));
    EXPECT_EQ(store.hiddenReason(synth), Reason::plugin());

    store.setManufacturer(true, "Maker");
    store.unhide(Reason::manufacturer("Maker"), synth);
    EXPECT_FALSE(store.isManufacturerHidden("Maker"));

    const AudioPlugin withVisual = plugin("key", "Maker", PluginType::effect, "visual");
    // Replaces the hand list outright, so "synth" has to be given again to stay in it.
    store.assignPlugins({{"visual", "V"}, {"key", "K"}, {"synth", "S"}});
    EXPECT_TRUE(store.isHidden(withVisual));
    // Both keys of the plug-in leave the hand list. Removing just "key" would leave it hidden
    // through "visual".
    store.unhide(Reason::plugin(), withVisual);
    EXPECT_EQ(store.plugins(), (QHash<QString, QString>{{"synth", "S"}}));
    store.unhidePlugin("synth");
    EXPECT_TRUE(store.isEmpty());
    // Nothing here touched the profile list, and unhiding for the other reasons records no
    // correction.
    EXPECT_TRUE(correctedKeys.isEmpty());
}

// Showing a plug-in the profile hides also records a correction with the value true for each of
// its keys, the visual key before the component key.
TEST_F(HiddenItemsStoreTest, UnhidingFromTheProfileCorrectsEachKeyVisualKeyFirst) {
    HiddenItemsStore store(defaults);
    const AudioPlugin uadPlugin = plugin("key", "Universal Audio", PluginType::effect, "visual");
    store.assignUADProfilePlugins({{"visual", "V"}, {"key", "K"}});
    ASSERT_TRUE(store.isHiddenByUADProfile(uadPlugin));

    // Each key is written out before its correction is recorded.
    QList<QVariant> storedAtCorrection;
    // Reads the saved setting from inside the signal, which is the one moment when the order of
    // saving and correcting can be seen. At the first signal "key" is still saved; at the second
    // the map is empty.
    QObject::connect(&uad, &UADAuthorizationStore::correctionsChanged,
                     [&] { storedAtCorrection.append(defaults.object(HiddenItemsStore::uadProfilePluginsKey)); });
    store.unhide(Reason::uadProfile(), uadPlugin);
    EXPECT_EQ(correctedKeys, (QStringList{"visual", "key"}));
    EXPECT_EQ(storedAtCorrection, (QList<QVariant>{QVariantMap{{"key", QString("K")}}, QVariantMap()}));
    EXPECT_EQ(uad.corrections(), (QHash<QString, bool>{{"visual", true}, {"key", true}}));
    EXPECT_EQ(uadDefaults.object(UADAuthorizationStore::correctionsKey),
              (QVariantMap{{"visual", true}, {"key", true}}));

    // The component key is corrected even when only its visual key was listed.
    correctedKeys.clear();
    // Just the visual key is listed here, but "key2" must be corrected as well.
    store.assignUADProfilePlugins({{"visual2", "V"}});
    store.unhideFromUADProfile(plugin("key2", "Universal Audio", PluginType::effect, "visual2"));
    EXPECT_EQ(correctedKeys, (QStringList{"visual2", "key2"}));
    EXPECT_TRUE(store.uadProfilePlugins().isEmpty());
}

// Applying, clearing and removing everything leave the corrections alone. They come from showing
// an entry individually, since that is a decision about that plug-in.
TEST_F(HiddenItemsStoreTest, ClearingRecordsNoCorrectionUnhidingOneByOneDoes) {
    HiddenItemsStore store(defaults);
    // Each verdict pairs a plug-in with whether to hide it; both are to be hidden here.
    const QList<HiddenItemsStore::UADVerdict> profile = {{plugin("a"), true}, {plugin("b"), true}};

    store.applyUADProfile(profile);
    store.clearUADProfile();
    store.applyUADProfile(profile);
    store.removeAll();
    EXPECT_TRUE(uad.corrections().isEmpty());

    store.applyUADProfile(profile);
    store.unhideUADProfilePlugin("a");
    store.unhideUADProfilePlugin("b");
    EXPECT_EQ(correctedKeys, (QStringList{"a", "b"}));
    EXPECT_TRUE(store.isEmpty());
}

// Verdicts are taken in order and amend the list instead of replacing it. The first removes "a"
// but not its visual key, "b" ends up listed by its later verdict with a freshly built label, and
// "c" is added.
TEST_F(HiddenItemsStoreTest, TheProfileRemovesShownPluginsByComponentKeyOnly) {
    HiddenItemsStore store(defaults);
    store.assignUADProfilePlugins({{"a", "A"}, {"a-visual", "AV"}, {"b", "B"}});
    store.applyUADProfile({{plugin("a", "UA", PluginType::effect, "a-visual"), false},
                           {plugin("b"), false},
                           {plugin("b"), true},
                           {plugin("c"), true}});
    EXPECT_EQ(store.uadProfilePlugins(), (QHash<QString, QString>{{"a-visual", "AV"},
                                                                  {"b", QString::fromUtf8("Plug b — Maker")},
                                                                  {"c", QString::fromUtf8("Plug c — Maker")}}));
}

// Type labels come from the configured driver. It answers for effect alone here, so instrument
// falls back to the type's own title.
TEST_F(HiddenItemsStoreTest, ReasonLabels) {
    auto driver = std::make_shared<orvane::testing::FakeDAWDriver>();
    driver->answers.typeLabel = [](PluginType type) {
        return type == PluginType::effect ? std::optional<QString>("Effet audio") : std::nullopt;
    };
    Orvane::ConfigurationScope scope("LogicOrvane", driver);
    EXPECT_EQ(Reason::type(PluginType::effect).label(), QString::fromUtf8("Type « Effet audio » masqué"));
    EXPECT_EQ(Reason::type(PluginType::instrument).label(), QString::fromUtf8("Type « ") +
                                                                PluginType(PluginType::instrument).title() +
                                                                QString::fromUtf8(" » masqué"));
    EXPECT_EQ(Reason::manufacturer("Maker").label(), QString::fromUtf8("Fabricant « Maker » masqué"));
    EXPECT_EQ(Reason::plugin().label(), "Plugin masqué");
    EXPECT_EQ(Reason::uadProfile().label(), QString::fromUtf8("Masqué par le profil UAD (licence non autorisée)"));
}

// A family is its members, in variant order.

TEST_F(HiddenItemsStoreTest, AFamilyIsHiddenOnlyWhenEveryMemberIs) {
    // Each member below is hidden for a single cause, so a family's reason shows how causes from
    // different members are ranked.
    HiddenItemsStore store(defaults);
    store.setPlugin(true, plugin("hand"));
    store.setPlugin(true, plugin("hand2"));
    store.setManufacturer(true, "Hidden Maker");
    store.setType(true, PluginType::mixer);
    store.applyUADProfile({{plugin("uad"), true}, {plugin("uad2"), true}});
    const AudioPlugin visible = plugin("visible");
    const AudioPlugin byHand = plugin("hand");
    const AudioPlugin byHand2 = plugin("hand2");
    const AudioPlugin byType = plugin("t", "Maker", PluginType::mixer);
    const AudioPlugin byMaker = plugin("m", "Hidden Maker");
    const AudioPlugin byProfile = plugin("uad");
    const AudioPlugin byProfile2 = plugin("uad2");

    // The first member does not simply decide: a manufacturer or type found on the second one wins
    // over a hand or profile entry on the first, and hand wins over profile. One visible member is
    // enough to give no reason at all.
    const std::pair<QList<AudioPlugin>, std::optional<Reason>> cases[] = {
        {{}, std::nullopt},
        {{visible, byType}, std::nullopt},
        {{byHand, byMaker}, Reason::manufacturer("Hidden Maker")},
        {{byMaker, byType}, Reason::manufacturer("Hidden Maker")},
        {{byProfile, byType}, Reason::type(PluginType::mixer)},
        {{byProfile, byHand}, Reason::plugin()},
        {{byProfile, byProfile2}, Reason::uadProfile()},
    };
    for (const auto& [variants, reason] : cases)
        EXPECT_EQ(store.hiddenReasonForFamily(variants), reason) << variants.size();

    // An empty family counts as hidden here, while hiddenReasonForFamily() gives no reason for it.
    // This test also looks at the hand list alone, visual keys included, so a member hidden by its
    // type makes it false.
    EXPECT_TRUE(store.isFamilyHidden({}));
    EXPECT_TRUE(store.isFamilyHidden({byHand, byHand2, plugin("x", "Maker", PluginType::effect, "hand")}));
    EXPECT_FALSE(store.isFamilyHidden({byHand, byType}));
}

// The two directions differ: hiding stores one component key per member, while showing also
// removes visual keys, or a member listed that way would stay hidden.
TEST_F(HiddenItemsStoreTest, HidingAFamilyGoesByComponentKeysShowingItAlsoClearsVisualKeys) {
    HiddenItemsStore store(defaults);
    const QList<AudioPlugin> family = {plugin("m", "Maker", PluginType::effect, "m-visual"), plugin("s")};
    store.setFamily(true, family);
    EXPECT_EQ(store.plugins(), (QHash<QString, QString>{{"m", QString::fromUtf8("Plug m — Maker")},
                                                        {"s", QString::fromUtf8("Plug s — Maker")}}));

    store.assignPlugins({{"m", "M"}, {"m-visual", "MV"}, {"s", "S"}, {"other", "O"}});
    // Assignments do not write, so the four writes expected below are one save for the whole
    // family and not one per member.
    const int writesBefore = defaults.writes();
    store.unhideFamily(Reason::plugin(), family);
    EXPECT_EQ(store.plugins(), (QHash<QString, QString>{{"other", "O"}}));
    EXPECT_EQ(defaults.writes(), writesBefore + 4);

    // A member hidden only under its visual key was still hidden after a show by component keys.
    store.assignPlugins({{"m-visual", "MV"}});
    // Makes sure the visual key alone hides the member; otherwise the final check would prove
    // nothing.
    ASSERT_EQ(store.hiddenReasonForFamily({family.first()}), Reason::plugin());
    store.unhideFamily(Reason::plugin(), {family.first()});
    EXPECT_FALSE(store.hiddenReasonForFamily({family.first()}).has_value());
}

TEST_F(HiddenItemsStoreTest, UnhidingAFamilyByTypeOrManufacturerRemovesTheEntryOnce) {
    HiddenItemsStore store(defaults);
    store.setType(true, PluginType::mixer);
    store.setManufacturer(true, "Maker");
    const int writesBefore = defaults.writes();
    // Without members nothing is removed and nothing saved. The mixer type is therefore still
    // there for the next call.
    store.unhideFamily(Reason::type(PluginType::mixer), {});
    EXPECT_EQ(defaults.writes(), writesBefore);

    // The members are effects, yet mixer is shown again: the type comes from the reason. Two
    // members still cost one save, so the two calls add eight writes.
    store.unhideFamily(Reason::type(PluginType::mixer), {plugin("a"), plugin("b")});
    store.unhideFamily(Reason::manufacturer("Maker"), {plugin("a"), plugin("b")});
    EXPECT_TRUE(store.isEmpty());
    EXPECT_EQ(defaults.writes(), writesBefore + 2 * 4);
}

// A member counts as listed when either of its keys is, and then its component key is corrected
// even if absent, as with "a". "c" is listed under neither key and gets no correction, and "e"
// belongs to no member and stays.
TEST_F(HiddenItemsStoreTest, UnhidingAFamilyFromTheProfileCorrectsTheListedMembersInOrder) {
    HiddenItemsStore store(defaults);
    const AudioPlugin onlyVisualListed = plugin("a", "UA", PluginType::effect, "a-visual");
    const AudioPlugin bothListed = plugin("b", "UA", PluginType::effect, "b-visual");
    const AudioPlugin notListed = plugin("c", "UA", PluginType::effect, "c-visual");
    const AudioPlugin keyListed = plugin("d");
    store.assignUADProfilePlugins({{"a-visual", "A"}, {"b", "B"}, {"b-visual", "BV"}, {"d", "D"}, {"e", "E"}});

    // The unlisted member sits between two listed ones to show that skipping it does not stop the
    // walk.
    store.unhideFamily(Reason::uadProfile(), {onlyVisualListed, notListed, bothListed, keyListed});
    EXPECT_EQ(correctedKeys, (QStringList{"a-visual", "a", "b-visual", "b", "d"}));
    EXPECT_EQ(store.uadProfilePlugins(), (QHash<QString, QString>{{"e", "E"}}));
}

} // namespace
