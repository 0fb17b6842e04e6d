/*
 * Exercises a plug-in library object end to end: its filters, stored settings, change signals, and
 * the lists and counts it derives from a scanned set of plug-ins. A fixture supplies in-memory
 * stores, a scripted DAW driver and a device catalogue, and builds the library on the first
 * library() call, so a test can seed the stores beforehand. Later changes to a store or to the
 * driver's answers act on that same live library. Tests that count signals zero the shared counter
 * just before the operation they measure. The closing tests compare a long-lived library with a
 * freshly built one, so a derived list that outlives its inputs shows up as a difference.
 */
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/favorites/FavoriteGroupsStore.h"
#include "OrvaneCore/favorites/FavoritesStore.h"
#include "OrvaneCore/library/HiddenItemsStore.h"
#include "OrvaneCore/library/PluginListKeys.h"
#include "OrvaneCore/library/PluginTypeOverrideStore.h"
#include "OrvaneCore/library/PluginVariantStore.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/model/PluginFormatPreference.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "platform/fakes/ScriptedPrompter.h"
#include "tests/support/core/FakeDAWDriver.h"
#include "tests/support/core/FakeNativeCatalog.h"
#include "tests/support/core/LibraryStores.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace orvane;
using orvane::platform::FakeUserDefaults;
using T = PluginType;

namespace {

// The key serves as both id and keyOverride, so a test can look the record up by a plain literal
// such as "a". The type goes into detectedType and no correction is set. Two calls with the same
// key give records that plugin() cannot tell apart.
AudioPlugin plug(const QString& name, const QString& key, const QString& maker = "Acme", PluginType type = T::effect) {
    return AudioPlugin{.id = key, .name = name, .manufacturer = maker, .detectedType = type, .keyOverride = key};
}

// Keeps list order and duplicates, so comparing the result checks the order of a list as well as
// its members.
QStringList namesOf(const QList<AudioPlugin>& plugins) {
    QStringList names;
    for (const AudioPlugin& plugin : plugins)
        names << plugin.name;
    return names;
}

// The two categories differ in shownByDefault, so a test without a stored choice can reach both
// outcomes of the default.
const NativeOptionalCategory maxForLive{.id = "max_for_live", .title = "Max for Live", .shownByDefault = false};
const NativeOptionalCategory packs{.id = "packs", .title = "Packs", .shownByDefault = true};
// A fixed id. Several tests select it without creating a group, which works because a selection is
// held as an id and looked up in the store separately.
const QUuid groupID = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-0000000000a1}"));

// The stores come from the base class, so they are built before the members here and destroyed
// after them. The library therefore never outlives a store it is connected to.
class PluginLibraryTest : public ::testing::Test, protected orvane::testing::LibraryStores {
protected:
    // The configuration already holds the driver at this point. Its answers are set through the
    // shared pointer, which is also how a test can change them later.
    PluginLibraryTest() {
        driver->answers.nativeCatalog = catalog;
        // Like Live: MIDI processors only as the DAW's own devices.
        driver->answers.canInsert = [](const AudioPlugin& plugin) {
            // Asks for the effective type, so a type correction can change the answer: a
            // third-party plug-in detected as a MIDI processor is refused until it is corrected to
            // effect.
            return plugin.isNativeDAWPlugin || plugin.effectiveType() != T::midiProcessor;
        };
    }

    // Made on first use, so a test can store settings before.
    PluginLibrary& library() {
        // After made.reset() the next call builds and connects a new library. The counter belongs
        // to the fixture and carries on, so it has to be zeroed separately.
        if (!made) {
            made = std::make_unique<PluginLibrary>(collaborators());
            QObject::connect(made.get(), &PluginLibrary::changed, [this] { ++notifications; });
        }
        return *made;
    }

    AudioPlugin device(const QString& name, std::optional<QString> category = std::nullopt,
                       PluginType type = T::effect) const {
        return catalog->device(name, type, std::move(category));
    }

    std::shared_ptr<orvane::testing::FakeNativeCatalog> catalog =
        std::make_shared<orvane::testing::FakeNativeCatalog>();
    std::shared_ptr<orvane::testing::FakeDAWDriver> driver = std::make_shared<orvane::testing::FakeDAWDriver>();
    // Must be declared after the driver it is built from and before the library, so that the
    // library is destroyed while this configuration is still in place.
    Orvane::ConfigurationScope configuration{"AbletonOrvane", driver};
    std::unique_ptr<PluginLibrary> made;
    int notifications = 0;
};

// State and settings

TEST_F(PluginLibraryTest, ReadsTheSettingsOnceAndGivesTheDefaultForAMalformedOne) {
    // One stored value, and the three settings a new library must then report. The keys a case
    // does not store keep their defaults: true, an empty map and false.
    struct Case {
        QString key;
        QVariant stored;
        bool showNative;
        QMap<QString, bool> choices;
        bool showHidden;
    };
    // A value of the wrong type is ignored rather than converted: the text "false" and the integer
    // 0 both leave showNativePlugins at true. One bad entry discards the whole map, so {"a": true,
    // "b": 1} reads as empty and not as {"a": true}.
    const Case cases[] = {
        {"absent", QVariant(), true, {}, false},
        {PluginLibrary::showNativePluginsKey, false, false, {}, false},
        {PluginLibrary::showNativePluginsKey, QString("false"), true, {}, false},
        {PluginLibrary::showNativePluginsKey, qlonglong(0), true, {}, false},
        {PluginLibrary::optionalCategoryChoicesKey,
         QVariantMap{{"a", true}, {"b", false}},
         true,
         {{"a", true}, {"b", false}},
         false},
        {PluginLibrary::optionalCategoryChoicesKey, QVariantMap{{"a", true}, {"b", qlonglong(1)}}, true, {}, false},
        {PluginLibrary::optionalCategoryChoicesKey, QVariantList{true}, true, {}, false},
        {PluginLibrary::showHiddenKey, true, true, {}, true},
        {PluginLibrary::showHiddenKey, QString("yes"), true, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString() + " " + c.stored.toString().toStdString());
        FakeUserDefaults defaults;
        defaults.set(c.key, c.stored);
        // Taken after the seeding write, so the last check of the loop sees only what the
        // constructor and the getters write. Even a malformed value must not be overwritten with
        // its default.
        const int writes = defaults.writes();
        const PluginLibrary fresh(collaborators(&defaults));
        EXPECT_EQ(fresh.showNativePlugins(), c.showNative);
        EXPECT_EQ(fresh.optionalCategoryChoices(), c.choices);
        EXPECT_EQ(fresh.showHidden(), c.showHidden);
        EXPECT_FALSE(fresh.showChains());
        EXPECT_FALSE(fresh.selectedType());
        EXPECT_EQ(defaults.writes(), writes);
    }
}

TEST_F(PluginLibraryTest, WritesEachSettingOnEveryAssignmentAndNotifiesOnlyAChange) {
    PluginLibrary& lib = library();
    // The steps run in order on one library, each starting from the state the previous one left.
    // The first setShowHidden(false) repeats the default, so it writes without notifying; the
    // following setShowHidden(true) does both.
    const struct {
        std::function<void()> assign;
        int notifications;
    } steps[] = {
        {[&] { lib.setShowHidden(false); }, 0},
        {[&] { lib.setShowHidden(true); }, 1},
        {[&] { lib.setShowNativePlugins(true); }, 0},
        {[&] { lib.setShowNativePlugins(false); }, 1},
        {[&] { lib.setOptionalCategoryChoices({}); }, 0},
        {[&] {
             lib.setOptionalCategoryChoices({{"packs", true}});
         },
         1},
        // Setting one entry of the map always notifies.
        {[&] { lib.setOptionalCategory("max_for_live", false); }, 1},
        {[&] { lib.setOptionalCategory("max_for_live", false); }, 1},
    };
    for (const auto& step : steps) {
        // Read again for every step, because each assignment must write exactly once, even when
        // the value is unchanged.
        const int writes = settings.writes();
        notifications = 0;
        step.assign();
        EXPECT_EQ(settings.writes(), writes + 1);
        EXPECT_EQ(notifications, step.notifications);
    }
    EXPECT_EQ(settings.object(PluginLibrary::showHiddenKey), QVariant(true));
    EXPECT_EQ(settings.object(PluginLibrary::showNativePluginsKey), QVariant(false));
    // setOptionalCategory merges its entry into the stored map: "packs" from the earlier whole-map
    // assignment is still there next to "max_for_live".
    EXPECT_EQ(settings.object(PluginLibrary::optionalCategoryChoicesKey),
              QVariant(QVariantMap{{"packs", true}, {"max_for_live", false}}));

    // A second library over the same stores proves that what the setters write is in the form the
    // constructor accepts. A mismatch would silently fall back to the defaults.
    const PluginLibrary reread(collaborators());
    EXPECT_TRUE(reread.showHidden());
    EXPECT_FALSE(reread.showNativePlugins());
    EXPECT_EQ(reread.optionalCategoryChoices(), (QMap<QString, bool>{{"packs", true}, {"max_for_live", false}}));
}

TEST_F(PluginLibraryTest, FavouritesOnlyAndAGroupExcludeEachOtherAndBothLeaveTheChainsView) {
    PluginLibrary& lib = library();
    lib.setShowChains(true);
    lib.setFavoritesOnly(true);
    EXPECT_TRUE(lib.favoritesOnly());
    EXPECT_FALSE(lib.showChains());

    lib.setSelectedGroupID(groupID);
    EXPECT_EQ(lib.selectedGroupID(), groupID);
    EXPECT_FALSE(lib.favoritesOnly());

    // Puts all three fields in the state the next call has to change: chains shown, a group
    // selected, favourites off.
    lib.setShowChains(true);
    notifications = 0;
    lib.setFavoritesOnly(true);
    EXPECT_TRUE(lib.favoritesOnly());
    EXPECT_FALSE(lib.selectedGroupID());
    EXPECT_FALSE(lib.showChains());
    EXPECT_EQ(notifications, 1); // three fields, one operation

    lib.setShowChains(true);
    lib.setSelectedManufacturer("Acme");
    EXPECT_FALSE(lib.showChains());
}

TEST_F(PluginLibraryTest, ReassigningAFilterLeavesTheChainsViewWithoutAnyOtherNotice) {
    PluginLibrary& lib = library();
    lib.setSelectedType(T::effect);
    lib.setSelectedManufacturer("Acme");
    lib.setSelectedGroupID(groupID);
    // Each call assigns the value the filter already holds. Choosing a filter again still counts
    // as asking for the plug-in list, so it must leave the chains view.
    const std::function<void()> reassignments[] = {
        [&] { lib.setSelectedType(T::effect); },
        [&] { lib.setSelectedManufacturer("Acme"); },
        [&] { lib.setSelectedGroupID(groupID); },
        [&] { lib.setFavoritesOnly(false); },
    };
    for (const auto& reassign : reassignments) {
        for (const bool inChains : {true, false}) {
            // Comes before the counter is zeroed, as switching the view can itself notify. With
            // the chains view on, the reassignment changes one field and notifies once; with it
            // off, nothing changes and nothing is sent.
            lib.setShowChains(inChains);
            notifications = 0;
            reassign();
            EXPECT_FALSE(lib.showChains());
            EXPECT_EQ(notifications, inChains ? 1 : 0);
        }
    }
    // The selections survive all the reassignments. In particular setFavoritesOnly(false) does not
    // clear the group, unlike setFavoritesOnly(true).
    EXPECT_EQ(lib.selectedType(), T::effect);
    EXPECT_EQ(lib.selectedManufacturer(), "Acme");
    EXPECT_EQ(lib.selectedGroupID(), groupID);
}

TEST_F(PluginLibraryTest, ResetFiltersKeepsTheSettingsAndNotifiesOnce) {
    PluginLibrary& lib = library();
    lib.setSelectedType(T::instrument);
    lib.setSelectedManufacturer("Acme");
    lib.setSelectedGroupID(groupID);
    lib.setSearchText("delay");
    // This and the native switch are stored settings, not filters. Both are moved off their
    // defaults so that a reset touching them would be noticed.
    lib.setShowHidden(true);
    lib.setShowNativePlugins(false);
    // Has to follow the filter setters above, since choosing a type, a manufacturer or a group
    // turns the chains view off again.
    lib.setShowChains(true);
    notifications = 0;

    lib.resetFilters();
    EXPECT_FALSE(lib.selectedType());
    EXPECT_FALSE(lib.selectedManufacturer());
    EXPECT_FALSE(lib.favoritesOnly());
    EXPECT_FALSE(lib.selectedGroupID());
    EXPECT_EQ(lib.searchText(), "");
    EXPECT_FALSE(lib.showChains());
    EXPECT_TRUE(lib.showHidden());
    EXPECT_FALSE(lib.showNativePlugins());
    EXPECT_EQ(notifications, 1);
}

// Readers that do not depend on the search are told of every change but the search's alone,
// before the readers of everything.
TEST_F(PluginLibraryTest, ChangesApartFromTheSearchAreToldFirstAndTheSearchAloneIsNot) {
    PluginLibrary& lib = library();
    // Both slots append to one list, so it records the order of delivery as well as which signals
    // were sent.
    QStringList told;
    QObject::connect(&lib, &PluginLibrary::changedApartFromSearch, [&] { told << "apart"; });
    QObject::connect(&lib, &PluginLibrary::changed, [&] { told << "changed"; });
    const QStringList both{"apart", "changed"};
    // Each step lists the exact signals expected, in order; an empty list means silence. The steps
    // build on each other: the reset of the search alone works because the search is the only
    // filter set by then.
    const struct {
        const char* operation;
        std::function<void()> run;
        QStringList told;
    } steps[] = {
        {"a search", [&] { lib.setSearchText("delay"); }, {"changed"}},
        {"the same search", [&] { lib.setSearchText("delay"); }, {}},
        {"a reset of the search alone", [&] { lib.resetFilters(); }, {"changed"}},
        {"a type", [&] { lib.setSelectedType(T::effect); }, both},
        {"a reset of the search and the type",
         [&] {
             // The type chosen in the step before is still set, so the reset clears two filters.
             // Clearing the record after this call removes the search's own signal and leaves only
             // those of the reset.
             lib.setSearchText("delay");
             told.clear();
             lib.resetFilters();
         },
         both},
        {"a setting", [&] { lib.setShowHidden(true); }, both},
        {"a store", [&] { hidden.setManufacturer(true, "Acme"); }, both},
        {"the plug-ins", [&] { lib.setScannedPlugins({device("Operator")}); }, both},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.operation);
        told.clear();
        step.run();
        EXPECT_EQ(told, step.told);
    }
}

TEST_F(PluginLibraryTest, TheSelectedGroupIsNoneWhenItsGroupIsGone) {
    groups.setGroups({{.id = groupID, .name = "Reverbs"}});
    PluginLibrary& lib = library();
    lib.setSelectedGroupID(groupID);
    ASSERT_TRUE(lib.selectedGroup());
    EXPECT_EQ(lib.selectedGroup()->name, "Reverbs");
    // Removing the group leaves the selected id alone, and the lookup against the store simply
    // finds nothing. A set selectedGroupID() therefore does not imply that selectedGroup() has a
    // value.
    groups.setGroups({});
    EXPECT_FALSE(lib.selectedGroup());
    EXPECT_EQ(lib.selectedGroupID(), groupID);
}

TEST_F(PluginLibraryTest, IsShownFollowsTheOptionalCategoryChoiceOrItsDefaultElseTheNativeSwitch) {
    catalog->answers.optionalCategories = {maxForLive, packs};
    struct Case {
        AudioPlugin plugin;
        bool showNative;
        QMap<QString, bool> choices;
        bool shown;
    };
    // A third-party plug-in is shown whatever the settings. For a device in an optional category
    // the stored choice wins, then the category's default, and the native switch has no say: "LFO"
    // with the switch off and its choice true is shown, and so is "Drum Rack Kit" with no choice,
    // as packs default to shown.
    const Case cases[] = {
        {plug("Delay", "d"), false, {}, true},
        {device("Reverb"), true, {}, true},
        {device("Reverb"), false, {}, false},
        {device("LFO", "max_for_live"), true, {}, false},
        {device("LFO", "max_for_live"), false, {{"max_for_live", true}}, true},
        {device("Drum Rack Kit", "packs"), false, {}, true},
        {device("Drum Rack Kit", "packs"), true, {{"packs", false}}, false},
        // A category the catalogue does not offer apart follows the switch.
        {device("Kick", "drums"), false, {{"drums", true}}, false},
        {device("Kick", "drums"), true, {}, true},
    };
    PluginLibrary& lib = library();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plugin.name.toStdString());
        lib.setShowNativePlugins(c.showNative);
        // Replaces the whole map, so no choice leaks from one case into the next.
        lib.setOptionalCategoryChoices(c.choices);
        EXPECT_EQ(lib.isShown(c.plugin), c.shown);
    }
}

TEST_F(PluginLibraryTest, HidingTheLastShownNativeDeviceDropsTheNativeManufacturerFilter) {
    catalog->answers.optionalCategories = {maxForLive};
    struct Case {
        const char* name;
        bool maxShown;
        QString selected;
        bool withCatalog;
        bool cleared;
    };
    // With Max devices off, turning the native switch off hides both "Reverb" and "LFO", so a
    // filter on their manufacturer would match nothing and is dropped. With "LFO" still shown the
    // filter stays. Without a catalogue it stays too, even though no device is shown.
    const Case cases[] = {
        {"no device left", false, "FakeDAW", true, true},
        {"a Max device left", true, "FakeDAW", true, false},
        {"another manufacturer", false, "Acme", true, false},
        {"no catalogue", false, "FakeDAW", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, library() would return the previous case's object, along with its filters.
        made.reset();
        driver->answers.nativeCatalog = catalog;
        PluginLibrary& lib = library();
        lib.setScannedPlugins({plug("Delay", "d"), device("Reverb"), device("LFO", "max_for_live")});
        lib.setOptionalCategoryChoices({{"max_for_live", c.maxShown}});
        lib.setSelectedManufacturer(c.selected);
        // Removed only after the filter is set, so that the catalogue is missing exactly when the
        // switch is turned off.
        if (!c.withCatalog)
            driver->answers.nativeCatalog = nullptr;
        lib.setShowNativePlugins(false);
        EXPECT_EQ(lib.selectedManufacturer(), c.cleared ? std::nullopt : std::optional<QString>(c.selected));
    }
    // Hiding the Max devices when the others already are hidden.
    driver->answers.nativeCatalog = catalog;
    // Continues with the last case's library: its scanned list is still there and the native
    // switch is off, so "LFO" is the only device shown once its category is on. Turning the
    // category off then empties the set, and setOptionalCategory must drop the filter just as the
    // switch does.
    PluginLibrary& lib = library();
    lib.setOptionalCategoryChoices({{"max_for_live", true}});
    lib.setSelectedManufacturer("FakeDAW");
    lib.setOptionalCategory("max_for_live", false);
    EXPECT_FALSE(lib.selectedManufacturer());
}

TEST_F(PluginLibraryTest, ClearHiddenSelectionDropsOnlyHiddenFiltersAndNothingWhileHiddenAreListed) {
    hidden.setType(true, T::effect);
    hidden.setManufacturer(true, "Acme");
    struct Case {
        bool showHidden;
        PluginType type;
        QString manufacturer;
        bool cleared;
    };
    // Names are matched exactly: "acme" is not the hidden "Acme", so the second case keeps both
    // filters. The third keeps them because hidden items are being listed, which makes a hidden
    // filter still useful.
    const Case cases[] = {
        {false, T::effect, "Acme", true},
        {false, T::instrument, "acme", false},
        {true, T::effect, "Acme", false},
    };
    PluginLibrary& lib = library();
    for (const Case& c : cases) {
        lib.setShowHidden(c.showHidden);
        lib.setSelectedType(c.type);
        lib.setSelectedManufacturer(c.manufacturer);
        lib.clearHiddenSelection();
        EXPECT_EQ(lib.selectedType(), c.cleared ? std::nullopt : std::optional<PluginType>(c.type));
        EXPECT_EQ(lib.selectedManufacturer(), c.cleared ? std::nullopt : std::optional<QString>(c.manufacturer));
    }
}

// Change notices

TEST_F(PluginLibraryTest, EveryStoreTheListsReadNotifiesOnceThroughTheLibrary) {
    const AudioPlugin delay = plug("Delay (m)", "dm");
    PluginLibrary& lib = library();
    lib.setScannedPlugins({delay});
    // Each entry changes one source, and the library must pass it on as exactly one signal. Two
    // would mean a store connected twice, none a store left unconnected.
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"hidden items", [&] { hidden.setType(true, T::instrument); }},
        {"type corrections", [&] { types.setOverride(T::instrument, delay); }},
        {"variant default", [&] { variants.setDefaultVariant(delay); }},
        {"variant last used", [&] { variants.recordLastUsed(delay); }},
        {"format preference", [&] { formats.setPreferred(PluginFormat::vst3); }},
        {"favourites", [&] { favorites.setFavorite(true, "dm"); }},
        {"groups", [&] { groups.setGroups({{.id = groupID, .name = "G"}}); }},
        {"own field", [&] { lib.setSearchText("delay"); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        notifications = 0;
        c.change();
        EXPECT_EQ(notifications, 1);
    }
    // Every value here is the one already held: the same scanned list, the search text from the
    // last step above, and no last scan.
    notifications = 0;
    lib.setScannedPlugins({delay});
    lib.setSearchText("delay");
    lib.setLastScan(std::nullopt);
    EXPECT_EQ(notifications, 0);
}

// Lists

TEST_F(PluginLibraryTest, AnEmptyLibraryHasEmptyListsAndNoPlugin) {
    PluginLibrary& lib = library();
    EXPECT_TRUE(lib.plugins().isEmpty());
    EXPECT_TRUE(lib.visiblePlugins().isEmpty());
    EXPECT_TRUE(lib.listedPlugins().isEmpty());
    EXPECT_TRUE(lib.thirdPartyPlugins().isEmpty());
    EXPECT_TRUE(lib.shownNativePlugins().isEmpty());
    EXPECT_FALSE(lib.plugin("dm"));
    EXPECT_EQ(lib.hiddenFamilyCount(), 0);
    // Entries exist only for types and manufacturers that some listed plug-in has; there are no
    // entries with a count of zero.
    EXPECT_TRUE(lib.typeEntries().isEmpty());
    EXPECT_TRUE(lib.manufacturerEntries().isEmpty());
}

TEST_F(PluginLibraryTest, ListsApplyTheNativeSettingsThenCorrectionsThenTheDriverAndHideOnTop) {
    catalog->answers.optionalCategories = {maxForLive};
    const AudioPlugin alpha = plug("Alpha", "a");
    const AudioPlugin arp = plug("Arp", "arp", "Acme", T::midiProcessor);
    const AudioPlugin gone = plug("Gone", "g");
    const AudioPlugin reverb = device("Reverb");
    const AudioPlugin lfo = device("LFO", "max_for_live");
    PluginLibrary& lib = library();
    lib.setScannedPlugins({alpha, arp, gone, reverb, lfo});
    hidden.setPlugin(true, gone);

    // "Arp" is missing because the driver refuses a third-party MIDI processor, and "LFO" because
    // its category is off by default. "Gone" stays, since hiding only takes effect from
    // visiblePlugins() onwards.
    EXPECT_EQ(namesOf(lib.plugins()), QStringList({"Alpha", "Gone", "Reverb"}));
    EXPECT_EQ(namesOf(lib.visiblePlugins()), QStringList({"Alpha", "Reverb"}));
    EXPECT_EQ(namesOf(lib.listedPlugins()), QStringList({"Alpha", "Reverb"}));
    EXPECT_EQ(namesOf(lib.thirdPartyPlugins()), QStringList({"Alpha", "Gone"}));
    EXPECT_EQ(namesOf(lib.shownNativePlugins()), QStringList({"Reverb"}));
    lib.setShowHidden(true);
    // listedPlugins() follows the setting: the visible plug-ins while it is off, everything in
    // plugins() once it is on.
    EXPECT_EQ(namesOf(lib.listedPlugins()), QStringList({"Alpha", "Gone", "Reverb"}));

    // The driver judges the corrected type; plugin() finds what the driver refuses.
    types.setOverride(T::effect, arp);
    types.setOverride(T::midiProcessor, alpha);
    // The two corrections swap the outcome: "Arp", now an effect, is let in, and "Alpha", now a
    // MIDI processor, is refused. This fails if the driver is asked before corrections are
    // applied.
    EXPECT_EQ(namesOf(lib.plugins()), QStringList({"Arp", "Gone", "Reverb"}));
    ASSERT_TRUE(lib.plugin("a"));
    EXPECT_EQ(lib.plugin("a")->typeOverride, T::midiProcessor);
    // Lookup by key also ignores the native settings: the category of "LFO" is still off here.
    ASSERT_TRUE(lib.plugin(lfo.componentKey()));
    EXPECT_EQ(lib.plugin(lfo.componentKey())->name, "LFO");

    lib.setOptionalCategory("max_for_live", true);
    EXPECT_EQ(namesOf(lib.plugins()), QStringList({"Arp", "Gone", "Reverb", "LFO"}));
    // Removes "Reverb" only. "LFO" has its own stored choice and stays; throughout, the results
    // keep the order of the scanned list.
    lib.setShowNativePlugins(false);
    EXPECT_EQ(namesOf(lib.plugins()), QStringList({"Arp", "Gone", "LFO"}));
    EXPECT_EQ(namesOf(lib.shownNativePlugins()), QStringList({"LFO"}));
}

TEST_F(PluginLibraryTest, WithoutOptionalCategoriesEveryNativeDeviceIsAShownNativeDevice) {
    PluginLibrary& lib = library();
    lib.setScannedPlugins({plug("Alpha", "a"), device("Reverb"), device("Kick", "drums")});
    lib.setShowNativePlugins(false);
    EXPECT_EQ(namesOf(lib.plugins()), QStringList({"Alpha"}));
    // With no optional categories this list ignores the switch, so it can hold devices that
    // plugins() leaves out. Code must not assume it is a subset of plugins().
    EXPECT_EQ(namesOf(lib.shownNativePlugins()), QStringList({"Reverb", "Kick"}));
}

TEST_F(PluginLibraryTest, OnceAnyCorrectionExistsARecordWithoutOneLosesItsOwnOverride) {
    AudioPlugin carried = plug("Carried", "c");
    carried.typeOverride = T::instrument;
    const AudioPlugin other = plug("Other", "o");
    PluginLibrary& lib = library();
    lib.setScannedPlugins({carried, other});
    // While the corrections store is empty, records pass through as scanned and keep the override
    // they came with.
    EXPECT_EQ(lib.plugins().first().typeOverride, T::instrument);

    types.setOverride(T::generator, other);
    const QList<AudioPlugin> corrected = lib.plugins();
    // One correction, even for another plug-in, makes the store the source for every record. It
    // has nothing for "Carried", so the override that record came with is cleared, both here and
    // in plugin().
    EXPECT_EQ(corrected[0].typeOverride, std::nullopt);
    EXPECT_EQ(corrected[1].typeOverride, T::generator);
    EXPECT_EQ(lib.plugin("c")->typeOverride, std::nullopt);
}

TEST_F(PluginLibraryTest, PluginGivesTheFirstRecordWithTheKey) {
    PluginLibrary& lib = library();
    // Duplicate keys are kept in the list, and the earlier record wins the lookup. Keys are
    // case-sensitive, hence no match for "K".
    lib.setScannedPlugins({plug("Comp", "k", "System"), plug("Comp", "k", "User")});
    ASSERT_TRUE(lib.plugin("k"));
    EXPECT_EQ(lib.plugin("k")->manufacturer, "System");
    EXPECT_FALSE(lib.plugin("K"));
}

// Counts and visual scope

TEST_F(PluginLibraryTest, FamilyCountCountsFamiliesNotPlugins) {
    // Records that differ only in a suffix such as (m), (s) or (m->s) form one family. Two plain
    // "Solo" records with different keys do not merge, and neither do equal names from different
    // manufacturers.
    const std::pair<QList<AudioPlugin>, int> cases[] = {
        {{plug("Delay (m)", "dm"), plug("Delay (s)", "ds"), plug("Delay (m->s)", "dms")}, 1},
        {{plug("Solo", "s1"), plug("Solo", "s2")}, 2},
        {{plug("Delay (m)", "dm"), plug("Delay (m)", "zm", "Zeta")}, 2},
        {{}, 0},
    };
    for (const auto& [plugins, count] : cases)
        EXPECT_EQ(PluginLibrary::familyCount(plugins), count);
}

TEST_F(PluginLibraryTest, AHiddenVariantStaysVisibleWhileItsFamilyHasAVisibleMember) {
    const AudioPlugin mono = plug("Delay (m)", "dm");
    const AudioPlugin stereo = plug("Delay (s)", "ds");
    const AudioPlugin solo = plug("Solo", "so");
    const QList<AudioPlugin> all{mono, stereo, solo};
    PluginLibrary& lib = library();
    lib.setScannedPlugins(all);
    EXPECT_EQ(lib.visualScope(all), (PluginLibrary::VisualScope{all, {}}));
    EXPECT_EQ(lib.hiddenFamilyCount(), 0);

    // The stereo variant is still visible, so the whole Delay family stays in the visible half,
    // hidden member included, and still counts as one of two families.
    hidden.setPlugin(true, mono);
    EXPECT_EQ(lib.visualScope(all), (PluginLibrary::VisualScope{all, {}}));
    EXPECT_EQ(PluginLibrary::familyCount(lib.visiblePlugins()), 2);
    EXPECT_EQ(lib.hiddenFamilyCount(), 0);

    // With its last visible member gone, the family moves to the hidden half as a whole and counts
    // as one hidden family, not two plug-ins.
    hidden.setPlugin(true, stereo);
    const PluginLibrary::VisualScope scope = lib.visualScope(all);
    EXPECT_EQ(scope, (PluginLibrary::VisualScope{{solo}, {mono, stereo}}));
    // Each half comes with its own records' keys.
    for (const QList<AudioPlugin>& half : {scope.visible, scope.hidden}) {
        // The split must already have made these keys. Comparing them with keys computed afresh
        // from the same half catches keys carried over from the undivided list, which would name
        // three records.
        const std::shared_ptr<const PluginListKeys> keys = PluginListKeys::known(half);
        ASSERT_TRUE(keys);
        EXPECT_EQ(keys->componentKeys(), PluginListKeys(half).componentKeys());
        EXPECT_EQ(keys->familyCount(), PluginListKeys(half).familyCount());
    }
    EXPECT_EQ(PluginLibrary::hiddenExcludedText(scope.hidden), QString::fromUtf8("1 plugin masqué non concerné"));
    EXPECT_EQ(lib.hiddenFamilyCount(), 1);
    // The predicate runs over both halves: it removes the stereo record from the hidden one, while
    // "Solo" passes in the visible one.
    EXPECT_EQ(scope.filtered([](const AudioPlugin& p) { return p.name != "Delay (s)"; }),
              (PluginLibrary::VisualScope{{solo}, {mono}}));
}

TEST_F(PluginLibraryTest, HiddenExcludedTextCountsFamilies) {
    // No families gives no text at all rather than a zero. Four records make three in the last
    // case, because the two variants of "C" are one family; the French wording agrees in number
    // with that count.
    const std::pair<QList<AudioPlugin>, std::optional<QString>> cases[] = {
        {{}, std::nullopt},
        {{plug("Delay (m)", "dm"), plug("Delay (s)", "ds")}, QString::fromUtf8("1 plugin masqué non concerné")},
        {{plug("A", "a"), plug("B", "b"), plug("C (m)", "cm"), plug("C (s)", "cs")},
         QString::fromUtf8("3 plugins masqués non concernés")},
    };
    for (const auto& [plugins, text] : cases)
        EXPECT_EQ(PluginLibrary::hiddenExcludedText(plugins), text);
}

TEST_F(PluginLibraryTest, NativeCountsCountDevicesOutsideOrInsideTheOptionalCategories) {
    const QList<AudioPlugin> scanned{plug("Alpha", "a"),
                                     device("Reverb"),
                                     device("Reverb"),
                                     device("Kick", "drums"),
                                     device("LFO", "max_for_live"),
                                     device("Envelope", "max_for_live")};
    PluginLibrary& lib = library();
    lib.setScannedPlugins(scanned);
    // Hiding a device and turning the native switch off must not alter the counts below, which
    // look at the scanned devices whatever is shown.
    hidden.setPlugin(true, scanned[1]);
    lib.setShowNativePlugins(false);

    catalog->answers.optionalCategories = {maxForLive};
    // Two "Reverb" records and "Kick" give 3: devices with the same name are counted one by one,
    // and those in an optional category are left out. Asking for a category by id works even for
    // "drums", which is not optional.
    EXPECT_EQ(lib.nativePluginCount(), 3);
    EXPECT_EQ(lib.nativePluginCount("max_for_live"), 2);
    EXPECT_EQ(lib.nativePluginCount("drums"), 1);
    lib.setOptionalCategory("max_for_live", true);
    EXPECT_EQ(lib.nativePluginCount(), 3);

    // With no optional categories nothing is set apart, so all five devices count. A missing
    // catalogue gives the same result.
    catalog->answers.optionalCategories = {};
    EXPECT_EQ(lib.nativePluginCount(), 5);
    driver->answers.nativeCatalog = nullptr;
    EXPECT_EQ(lib.nativePluginCount(), 5);
}

TEST_F(PluginLibraryTest, FavouriteAndGroupCountsFollowTheListedPlugins) {
    const AudioPlugin mono = plug("Delay (m)", "dm");
    const AudioPlugin stereo = plug("Delay (s)", "ds");
    const AudioPlugin solo = plug("Solo", "so");
    for (const QString key : {"dm", "ds", "so"})
        favorites.setFavorite(true, key);
    const QUuid child = QUuid::createUuid();
    // The child holds a key that matches no scanned plug-in, so the counts also show that such
    // keys are ignored.
    groups.setGroups({{.id = groupID, .name = "G", .keys = {"dm"}},
                      {.id = child, .name = "Child", .parentID = groupID, .keys = {"so", "elsewhere"}}});
    hidden.setPlugin(true, solo);
    PluginLibrary& lib = library();
    lib.setScannedPlugins({mono, stereo, solo, plug("Other", "o")});
    const FavoriteGroup group = *groups.group(groupID);

    // "Solo" is hidden, so of the favourites only the Delay family counts, once for its two
    // variants. Listing hidden plug-ins adds "Solo" to both counts; it reaches the group's count
    // through the child group, although only the parent is passed in.
    EXPECT_EQ(lib.favoriteFamilyCount(), 1);
    EXPECT_EQ(lib.familyCountInGroup(group), 1);
    lib.setShowHidden(true);
    EXPECT_EQ(lib.favoriteFamilyCount(), 2);
    EXPECT_EQ(lib.familyCountInGroup(group), 2);
}

TEST_F(PluginLibraryTest, TypeAndManufacturerEntriesEachFollowTheOtherSelection) {
    const AudioPlugin thing = plug("Thing", "t", "Zeta", T::unknown);
    PluginLibrary& lib = library();
    lib.setScannedPlugins({plug("Delay (m)", "dm"), plug("Delay (s)", "ds"), plug("Synth", "sy", "Acme", T::instrument),
                           plug("Comp", "c", "Zeta"), thing, plug("EQ", "eq", "eq audio"),
                           plug("Lead", "l", "Hidden maker", T::instrument)});
    types.setOverride(T::instrument, thing);
    hidden.setManufacturer(true, "Hidden maker");

    using TE = PluginLibrary::TypeEntry;
    using ME = PluginLibrary::ManufacturerEntry;
    // Instruments are "Synth" and "Thing", the latter through its correction; effects are the
    // Delay family, "Comp" and "EQ". "Lead" is left out because its manufacturer is hidden.
    EXPECT_EQ(lib.typeEntries(), (QList<TE>{{T::instrument, 2}, {T::effect, 3}}));
    // Manufacturers are sorted without regard to case, which puts "eq audio" between "Acme" and
    // "Zeta" instead of after both.
    EXPECT_EQ(lib.manufacturerEntries(), (QList<ME>{{"Acme", 2}, {"eq audio", 1}, {"Zeta", 2}}));

    lib.setSelectedManufacturer("Acme");
    // The manufacturer narrows the type counts but not its own entries, so the other manufacturers
    // remain available to switch to.
    EXPECT_EQ(lib.typeEntries(), (QList<TE>{{T::instrument, 1}, {T::effect, 1}}));
    EXPECT_EQ(lib.manufacturerEntries(), (QList<ME>{{"Acme", 2}, {"eq audio", 1}, {"Zeta", 2}}));

    lib.setSelectedManufacturer(std::nullopt);
    lib.setSelectedType(T::instrument);
    // Now the type narrows the manufacturers: "eq audio" has no instrument and disappears, while
    // the type entries return to their full counts.
    EXPECT_EQ(lib.manufacturerEntries(), (QList<ME>{{"Acme", 1}, {"Zeta", 1}}));
    EXPECT_EQ(lib.typeEntries(), (QList<TE>{{T::instrument, 2}, {T::effect, 3}}));

    lib.setShowHidden(true);
    EXPECT_EQ(lib.manufacturerEntries(), (QList<ME>{{"Acme", 1}, {"Hidden maker", 1}, {"Zeta", 1}}));
}

TEST_F(PluginLibraryTest, GroupedByManufacturerKeepsListOrderWithinEachExactName) {
    // Names are compared exactly, so "acme" gets its own group. A hash has no order of its own;
    // only the order inside each group can be relied on, here "B" before "A" as in the input.
    const QHash<QString, QList<AudioPlugin>> grouped =
        PluginLibrary::groupedByManufacturer({plug("B", "b"), plug("X", "x", "acme"), plug("A", "a")});
    EXPECT_EQ(grouped.size(), 2);
    EXPECT_EQ(namesOf(grouped.value("Acme")), QStringList({"B", "A"}));
    EXPECT_EQ(namesOf(grouped.value("acme")), QStringList({"X"}));
}

// Shared reads

// Everything the list reads give, as one value.
struct Reads {
    QList<AudioPlugin> plugins, visible, listed, thirdParty, natives;
    std::optional<AudioPlugin> reverb; // plugin() under its key of the moment
    int hiddenFamilies = 0;
    // Of the library's own lists, and of one list it did not make.
    PluginLibrary::VisualScope pluginsScope, thirdPartyScope, scannedScope;
    QList<PluginLibrary::TypeEntry> types;
    QList<PluginLibrary::ManufacturerEntry> makers;
    QStringList displayed;

    // Takes the device's record rather than a key, since the key depends on the catalogue's prefix
    // and has to be worked out anew at each read.
    static Reads of(const PluginLibrary& lib, const AudioPlugin& reverb) {
        QStringList displayed;
        for (const PluginFamily& family : lib.displayedFamilies())
            displayed << family.id + u'=' + QString::number(family.variants.size());
        // Filled by position, so the values must follow the order in which the fields are
        // declared. The first five have the same type, and swapping two of them would still
        // compile.
        return {lib.plugins(),
                lib.visiblePlugins(),
                lib.listedPlugins(),
                lib.thirdPartyPlugins(),
                lib.shownNativePlugins(),
                lib.plugin(reverb.componentKey()),
                lib.hiddenFamilyCount(),
                lib.visualScope(lib.plugins()),
                lib.visualScope(lib.thirdPartyPlugins()),
                lib.visualScope(lib.scannedPlugins()),
                lib.typeEntries(),
                lib.manufacturerEntries(),
                displayed};
    }
    // The defaulted comparison covers every field, so a read added to this struct is compared
    // without further work.
    bool operator==(const Reads&) const = default;
};

TEST_F(PluginLibraryTest, AChangeOfAnyInputOfTheListsShowsInTheNextRead) {
    catalog->answers.optionalCategories = {maxForLive};
    const AudioPlugin alpha = plug("Alpha", "a");
    const AudioPlugin mono = plug("Delay (m)", "dm", "Zeta");
    const AudioPlugin stereo = plug("Delay (s)", "ds", "Zeta");
    const AudioPlugin arp = plug("Arp", "arp", "Acme", T::midiProcessor);
    const AudioPlugin synth = plug("Synth", "sy", "Acme", T::instrument);
    const AudioPlugin reverb = device("Reverb");
    const AudioPlugin lfo = device("LFO", "max_for_live");
    PluginLibrary& lib = library();
    lib.setScannedPlugins({alpha, arp, mono, stereo, synth, reverb, lfo});
    // Empty until the step that switches drivers. It is destroyed when the test body ends, before
    // the fixture's own configuration.
    std::optional<Orvane::ConfigurationScope> otherDriver;
    auto replacement = std::make_shared<orvane::testing::FakeDAWDriver>();
    replacement->answers.nativeCatalog = catalog;

    // Steps accumulate, and their order matters: each must alter at least one read compared with
    // the step before. A step moved or added where it has no effect fails the test.
    const struct {
        const char* name;
        std::function<void()> change;
    } steps[] = {
        {"the scanned list",
         [&] {
             lib.setScannedPlugins({alpha, arp, mono, stereo, reverb, lfo});
         }},
        {"a correction", [&] { types.setOverride(T::effect, arp); }},
        {"a correction removed", [&] { types.setOverride(std::nullopt, arp); }},
        {"a plug-in hidden", [&] { hidden.setPlugin(true, mono); }},
        {"its family hidden", [&] { hidden.setPlugin(true, stereo); }},
        {"a manufacturer hidden", [&] { hidden.setManufacturer(true, "Acme"); }},
        {"a type hidden", [&] { hidden.setType(true, T::effect); }},
        {"everything shown", [&] { hidden.removeAll(); }},
        {"a UAD verdict",
         [&] {
             // Everything was unhidden just before, so this has to hide something: the next two
             // steps, which turn the listing of hidden plug-ins on and off, would otherwise change
             // nothing.
             hidden.applyUADProfile({{alpha, true}});
         }},
        {"hidden ones listed", [&] { lib.setShowHidden(true); }},
        {"hidden ones not listed", [&] { lib.setShowHidden(false); }},
        {"a native device hidden", [&] { hidden.setPlugin(true, reverb); }},
        {"the catalogue's key prefix", [&] { catalog->answers.keyPrefix = "other-"; }},
        {"the native switch", [&] { lib.setShowNativePlugins(false); }},
        {"an optional category", [&] { lib.setOptionalCategory("max_for_live", true); }},
        {"the driver's answers",
         [&] { driver->answers.canInsert = [](const AudioPlugin& p) { return p.name != "Alpha"; }; }},
        {"no catalogue", [&] { driver->answers.nativeCatalog = nullptr; }},
        {"another driver", [&] { otherDriver.emplace("AbletonOrvane", replacement); }},
        {"the catalogue's categories", [&] { catalog->answers.optionalCategories = {}; }},
    };
    // This first read also gives the library a chance to keep its lists, so that the first step
    // already tests whether they are renewed.
    Reads before = Reads::of(lib, reverb);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        const Reads after = Reads::of(lib, reverb);
        // Proves the step matters. Without it, the comparison with a fresh library could pass for
        // a change that affects no read.
        EXPECT_NE(after, before);
        // Shares the stores and reads the same stored settings, but has never computed a list, so
        // it gives the right answer for the current inputs. Filters are not stored, which is why
        // no step sets one.
        PluginLibrary fresh(collaborators());
        // The scanned list is held by the library itself and not by a store, so it has to be
        // handed over.
        fresh.setScannedPlugins(lib.scannedPlugins());
        EXPECT_EQ(after, Reads::of(fresh, reverb));
        before = after;
    }
}

TEST_F(PluginLibraryTest, AnUnchangedStateSharesTheListsOfTheLastRead) {
    PluginLibrary& lib = library();
    lib.setScannedPlugins({plug("Alpha", "a"), plug("Arp", "arp", "Acme", T::midiProcessor), device("Reverb")});
    // With "Alpha" hidden and "Arp" refused by the driver, each list below differs from the
    // scanned one. Sharing can then only come from keeping an earlier result, not from handing the
    // scanned list back.
    hidden.setPlugin(true, plug("Alpha", "a"));
    types.setOverride(T::instrument, plug("Reverb", "x"));
    const QList<AudioPlugin> plugins = lib.plugins();
    const QList<AudioPlugin> visible = lib.visiblePlugins();
    const QList<AudioPlugin> thirdParty = lib.thirdPartyPlugins();
    // The search and the type filter are not inputs of these lists, so changing them must not
    // cause a rebuild.
    lib.setSearchText("a");
    lib.setSelectedType(T::effect);
    // Stricter than equality: isSharedWith() is true only if both lists use the same data, so a
    // rebuilt list with equal contents fails.
    EXPECT_TRUE(lib.plugins().isSharedWith(plugins));
    EXPECT_TRUE(lib.visiblePlugins().isSharedWith(visible));
    // While hidden plug-ins are not listed, the listed plug-ins are the visible list itself, not a
    // second copy.
    EXPECT_TRUE(lib.listedPlugins().isSharedWith(visible));
    EXPECT_TRUE(lib.thirdPartyPlugins().isSharedWith(thirdParty));
}

} // namespace
