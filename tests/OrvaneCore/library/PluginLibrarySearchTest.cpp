/*
 * Exercises how PluginLibrary turns scanned plug-ins, the search text and the filters into
 * displayed families, filter captions and order scopes. The fixture joins a library to the stores
 * of LibraryStores and to a fake driver; a test changes a store, a filter or a driver answer, then
 * reads the library again. The broad tests build their expected result separately, by grouping
 * listedPlugins() with the caption's predicate and the search preference, and compare whole lists
 * of families. The driver configuration and Qt's default locale are state outside the library, so
 * a test that changes the locale saves it first and puts it back before it goes on.
 */
#include "OrvaneCore/favorites/FavoriteGroupsStore.h"
#include "OrvaneCore/favorites/FavoritesOrder.h"
#include "OrvaneCore/favorites/FavoritesStore.h"
#include "OrvaneCore/library/HiddenItemsStore.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/library/PluginTypeOverrideStore.h"
#include "OrvaneCore/library/PluginVariantStore.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/model/PluginFormatPreference.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "platform/fakes/ScriptedPrompter.h"
#include "tests/support/core/FakeDAWDriver.h"
#include "tests/support/core/FakeDAWPluginSource.h"
#include "tests/support/core/FakeNativeCatalog.h"
#include "tests/support/core/LibraryStores.h"

#include <gtest/gtest.h>

#include <memory>

using namespace orvane;
using orvane::platform::FakeUserDefaults;
using T = PluginType;

namespace {

// The key serves as both id and keyOverride, so componentKey() gives back exactly the short text a
// test passes in. Stores, extra texts and expected lists can then name a plug-in by that text. The
// channel suffix in the name, such as "(m)" or "(0->2)", is what gives the plug-in its variant.
AudioPlugin plug(const QString& name, const QString& key, const QString& maker = "Acme", PluginType type = T::effect,
                 PluginFormat format = PluginFormat::au) {
    return AudioPlugin{
        .id = key, .name = name, .manufacturer = maker, .detectedType = type, .format = format, .keyOverride = key};
}

QStringList namesOf(const QList<PluginFamily>& families) {
    QStringList names;
    for (const PluginFamily& family : families)
        names << family.displayName();
    return names;
}

QStringList keysOf(const QList<AudioPlugin>& plugins) {
    QStringList keys;
    for (const AudioPlugin& plugin : plugins)
        keys << plugin.componentKey();
    return keys;
}

// Fixed ids let a test file the child under the parent. Some tests create no group with childID
// and use it as the id of a group that does not exist.
const QUuid groupID = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-0000000000a1}"));
const QUuid childID = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-0000000000a2}"));

// What the displayed families must be: the listed plug-ins grouped with the filters' member test,
// in the favourites' order where that applies.
QList<PluginFamily> groupedListedPlugins(const PluginLibrary& library, const FavoritesStore& favorites,
                                         const FavoriteGroupsStore& groups) {
    // The caption carries the member test of the filters. With no filter in force there is no
    // caption, and an empty predicate stands for "no member test". The third argument of group()
    // is separate: it says which member is preferred, not which members match.
    const std::optional<CaptureFilter> caption = library.filterCaption();
    QList<PluginFamily> families =
        PluginFamily::group(library.listedPlugins(), caption ? caption->matches : PluginFamily::Predicate(),
                            PluginLibrary::searchFilters(PluginLibrary::searchTerms(library.searchText())));
    // A scope exists while the favourites filter or an existing group is chosen. Without one the
    // order made by group() stands.
    if (const std::optional<FavoriteOrderScope> scope = library.favoriteOrderScope())
        families = FavoritesOrder::sorted(families, *scope, favorites, groups);
    return families;
}

// Members are built in the order they are declared: the driver first, then the configuration that
// takes it, then the library, whose collaborators come from the base class built before them all.
// Destruction runs the other way, so the library goes before the stores it uses. Keep this order
// when adding members.
class PluginLibrarySearchTest : public ::testing::Test, protected orvane::testing::LibraryStores {
protected:
    // The Live edition: the DAW lists VST3 and VST2 plug-ins of its own and names types its way.
    void liveEdition() {
        driver->answers.pluginSource = std::make_shared<orvane::testing::FakeDAWPluginSource>();
        // Returning nullopt leaves the type its usual name. An effect thus reads "Effet audio"
        // while an instrument stays "Instrument", as the searchable texts below expect.
        driver->answers.typeLabel = [](PluginType type) {
            return type == T::effect ? std::optional<QString>("Effet audio") : std::nullopt;
        };
    }

    std::shared_ptr<orvane::testing::FakeDAWDriver> driver = std::make_shared<orvane::testing::FakeDAWDriver>();
    // The scope shares the driver with the fixture, so a test can change driver->answers at any
    // time and the next read must follow, with no new scope and no signal.
    Orvane::ConfigurationScope configuration{"LogicOrvane", driver};
    PluginLibrary library{collaborators()};
};

// Terms, searchable text and matching

TEST(PluginLibrarySearchTerms, SplitAtSpacesOnly) {
    // Runs of spaces yield no empty terms. Tabs and line breaks are not separators: the last case
    // has one space, before "mono", so it gives two terms, the first with its tab and line break
    // inside.
    const struct {
        QString text;
        QStringList terms;
    } cases[] = {
        {"  eq  comp ", {"eq", "comp"}},
        {"", {}},
        {"   ", {}},
        {"tape\tdelay\nx mono", {"tape\tdelay\nx", "mono"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PluginLibrary::searchTerms(c.text), c.terms) << c.text.toStdString();
}

// The words come in a fixed order: name, maker, type label, source maker, channel label, format.
// Parts that do not apply leave no gap: "Comp" has no channel suffix, so "VST2" follows "acme inc"
// directly, and an AU plug-in adds no format word.
TEST_F(PluginLibrarySearchTest, SearchableTextJoinsTheWordsOfTheRecord) {
    liveEdition();
    AudioPlugin sourced = plug("Comp", "c", "Acme Unified", T::instrument, PluginFormat::vst2);
    sourced.sourceManufacturer = "acme inc";
    AudioPlugin noCode = plug("Delay (m)", "n");
    noCode.variantCodeOverride = "";
    AudioPlugin corrected = plug("Verb (0->2)", "v");
    // The corrected type has to win over the detected one. If the detected type were used, the
    // label in the text would not be "Effet audio".
    corrected.typeOverride = T::effect;
    corrected.detectedType = T::unknown;
    const struct {
        AudioPlugin plugin;
        QString text;
    } cases[] = {
        {plug("Delay (m)", "d", "Acme", T::effect, PluginFormat::vst3), "Delay (m) Acme Effet audio Mono VST3"},
        {sourced, "Comp Acme Unified Instrument acme inc VST2"},
        {noCode, "Delay (m) Acme Effet audio"},
        {corrected, QString::fromUtf8("Verb (0->2) Acme Effet audio Stéréo")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PluginLibrary::searchableText(c.plugin), c.text);
}

// All terms must be found, each anywhere inside a word: "verb" lies within "Réverbe" and "acm"
// within "Acme". The extra text is searched along with the plug-in's own words, so "Favori" fails
// alone but is found in "Mes favoris". An empty list of terms asks for nothing and matches.
TEST_F(PluginLibrarySearchTest, EveryTermIsFoundIgnoringCaseAndDiacritics) {
    const AudioPlugin verb = plug(QString::fromUtf8("Réverbe (s)"), "r", "Acme");
    const struct {
        QStringList terms;
        QString extra;
        bool matches;
    } cases[] = {
        {{}, "", true},
        {{"REVERBE", QString::fromUtf8("stéréo")}, "", true},
        {{"verb", "acm"}, "", true},
        {{"verb", "mono"}, "", false},
        {{"verb", "Favori"}, "", false},
        {{"verb", "Favori"}, "Mes favoris", true},
        {{""}, "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PluginLibrary::matchesSearchTerms(verb, c.terms, c.extra), c.matches)
            << c.terms.join('|').toStdString();
}

// A label picks every variant that carries it: "stereo" takes both (s) and (0->2), but not (m->s).
// A code picks its own variant alone. Words that are no channel word, such as "amp", still give a
// predicate, one that accepts none of the members.
TEST_F(PluginLibrarySearchTest, ChannelWordsSelectTheVariantsOfTheirLabelOrCode) {
    const QList<AudioPlugin> members = {plug("Amp (m)", "m"),     plug("Amp (s)", "s"),     plug("Amp (m->s)", "ms"),
                                        plug("Amp (0->2)", "02"), plug("Amp (5->6)", "56"), plug("Amp", "none")};
    const struct {
        QString search;
        QStringList preferred;
    } cases[] = {
        {"stereo", {"s", "02"}},
        {QString::fromUtf8("STÉRÉO"), {"s", "02"}},
        {"mono", {"m"}},
        {"m->s", {"ms"}},
        {"0->2", {"02"}},
        {"surround", {}},
        {"amp", {}},
    };
    for (const auto& c : cases) {
        const PluginFamily::Predicate preference = PluginLibrary::searchFilters(PluginLibrary::searchTerms(c.search));
        // Asserted rather than expected, because the loop below calls the predicate. Only an empty
        // list of terms gives an empty one, as the last check of this test shows.
        ASSERT_TRUE(preference) << c.search.toStdString();
        QStringList accepted;
        for (const AudioPlugin& member : members) {
            if (preference(member))
                accepted << member.componentKey();
        }
        EXPECT_EQ(accepted, c.preferred) << c.search.toStdString();
    }
    EXPECT_FALSE(PluginLibrary::searchFilters({}));
}

// The four members form one family, so the cases differ in the preferred key alone. With a plug-in
// source "vst3 mono" asks for both traits and gives "vst3-m". Without one "vst3" is no preference,
// "mono" decides, and the first mono member, "au-m", is taken.
TEST_F(PluginLibrarySearchTest, FormatWordsCountOnlyWhereTheDAWListsItsOwnPlugins) {
    // The maker's name holds "vst3", so every member matches that word.
    const QList<AudioPlugin> amp = {
        plug("Amp (s)", "au-s", "Vst3 Labs"),
        plug("Amp (m)", "au-m", "Vst3 Labs"),
        plug("Amp (m)", "vst3-m", "Vst3 Labs", T::effect, PluginFormat::vst3),
        plug("Amp (s)", "vst3-s", "Vst3 Labs", T::effect, PluginFormat::vst3),
    };
    library.setScannedPlugins(amp);
    const struct {
        bool live;
        QString search;
        std::optional<QString> preferred;
    } cases[] = {
        {true, "vst3 mono", "vst3-m"}, {false, "vst3 mono", "au-m"},
        {true, "amp vst3", "vst3-m"}, // no channel word: the first VST3 member
        {false, "amp", std::nullopt},  {true, "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search.toStdString() + (c.live ? " live" : " logic"));
        // The source is swapped on the shared driver without any notice to the library. A result
        // kept from the previous case would show the wrong preferred key here.
        driver->answers.pluginSource = c.live ? std::make_shared<orvane::testing::FakeDAWPluginSource>() : nullptr;
        library.setSearchText(c.search);
        const QList<PluginFamily> shown = library.displayedFamilies();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown.first().preferredKey, c.preferred);
    }
    // Without a format word, the search "au" is a word like any other.
    driver->answers.pluginSource = nullptr;
    // The type label matters to this check. liveEdition() is not called in this test because its
    // label "Effet audio" itself contains "au" and would make every effect match. With the usual
    // label nothing in the Amp family holds "au", while the maker "Beaumont" does.
    library.setSearchText("au");
    EXPECT_TRUE(library.displayedFamilies().isEmpty());
    library.setScannedPlugins({plug("Comp", "c", "Beaumont")});
    EXPECT_EQ(namesOf(library.displayedFamilies()), QStringList{"Comp"});
}

TEST_F(PluginLibrarySearchTest, TheQuickSearchReadsTheExtraTextsAsTheyAreAndNeverListsHiddenPlugins) {
    const AudioPlugin alpha = plug("Alpha", "a");
    const AudioPlugin beta = plug("Beta", "b");
    library.setScannedPlugins({alpha, beta, plug("Gamma", "g")});
    // Hidden plug-ins are switched on for the displayed list so that the checks after Beta is
    // hidden prove the quick search leaves them out regardless of this setting.
    library.setShowHidden(true);
    QHash<QString, QString> extra{{"a", "groupe rouge"}};
    // The table of extra texts is captured by reference, so each call searches its present
    // content. It is indexed by component key: "groupe rouge" under "a" makes Alpha answer to
    // "rouge" although none of its own words does. When a set of keys is passed, it limits the
    // search to those plug-ins.
    const auto search = [&](const QString& term, std::optional<QSet<QString>> keys = std::nullopt) {
        return namesOf(library.searchedFamilies({term}, false, std::move(keys), extra));
    };
    EXPECT_EQ(search("rouge"), QStringList({"Alpha"}));
    extra.insert("b", "rouge");
    EXPECT_EQ(search("rouge"), QStringList({"Alpha", "Beta"}));
    EXPECT_EQ(search("rouge", QSet<QString>{"b"}), QStringList({"Beta"}));
    extra.remove("a");
    EXPECT_EQ(search("rouge"), QStringList({"Beta"}));
    // Beta keeps its extra text "rouge" and hiding it is the single change, so the empty result
    // comes from the hidden state alone.
    hidden.setPlugin(true, beta);
    EXPECT_EQ(search("rouge"), QStringList());
    EXPECT_EQ(search("a"), QStringList({"Alpha", "Gamma"}));
}

// One plug-in must hold all the terms. Delay (s) has "delay" but not "mono", so it stays in the
// family's variants and out of its matching members. For "chorus mono" the words exist in two
// different plug-ins, Chorus and Delay (m), and nothing is shown.
TEST_F(PluginLibrarySearchTest, TermsAreMatchedMemberByMember) {
    library.setScannedPlugins({plug("Delay (m)", "dm"), plug("Delay (s)", "ds"), plug("Chorus", "c")});
    library.setSearchText("delay mono");
    const QList<PluginFamily> shown = library.displayedFamilies();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(keysOf(shown.first().matching), QStringList{"dm"});
    EXPECT_EQ(keysOf(shown.first().variants), QStringList({"dm", "ds"}));
    library.setSearchText("chorus mono");
    EXPECT_TRUE(library.displayedFamilies().isEmpty());
}

// Displayed families

TEST_F(PluginLibrarySearchTest, EachFilterNarrowsTheListedFamilies) {
    AudioPlugin hiddenSynth = plug("Hidden Synth", "h", "Bolt", T::instrument);
    // Chorus has the maker "acme" in lower case so that the manufacturer filter, which compares
    // exactly, lists Alpha alone for "Acme". A search ignores case.
    library.setScannedPlugins({plug("Alpha (m)", "am"), plug("Alpha (s)", "as"),
                               plug("Bass", "b", "Bolt", T::instrument), plug("Chorus", "c", "acme"), hiddenSynth});
    hidden.setPlugin(true, hiddenSynth);
    favorites.setFavorite(true, "as");
    favorites.setFavorite(true, "c");
    // Each group holds one key. Choosing the parent must also list what its sub-group holds, hence
    // Bass and Chorus, while the child alone gives Chorus. An id that names no group narrows
    // nothing.
    groups.setGroups({{.id = groupID, .name = "Top", .keys = {"b"}},
                      {.id = childID, .name = "Child", .parentID = groupID, .keys = {"c"}}});
    const struct {
        const char* what;
        std::function<void()> set;
        QStringList families;
    } cases[] = {
        {"nothing", [] {}, {"Alpha", "Bass", "Chorus"}},
        {"hidden listed", [&] { library.setShowHidden(true); }, {"Alpha", "Bass", "Chorus", "Hidden Synth"}},
        {"favourites", [&] { library.setFavoritesOnly(true); }, {"Alpha", "Chorus"}},
        {"group and sub-group", [&] { library.setSelectedGroupID(groupID); }, {"Bass", "Chorus"}},
        {"sub-group", [&] { library.setSelectedGroupID(childID); }, {"Chorus"}},
        {"deleted group", [&] { library.setSelectedGroupID(QUuid::createUuid()); }, {"Alpha", "Bass", "Chorus"}},
        {"type", [&] { library.setSelectedType(T::instrument); }, {"Bass"}},
        {"manufacturer exactly", [&] { library.setSelectedManufacturer("Acme"); }, {"Alpha"}},
        {"search", [&] { library.setSearchText(" ALPHA "); }, {"Alpha"}},
        {"type and search",
         [&] {
             // Filters add up: "bolt" finds Bass, but Bass is an instrument, so with effects
             // chosen nothing remains.
             library.setSelectedType(T::effect);
             library.setSearchText("bolt");
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        library.resetFilters();
        // Set back by its own call, so that the case that lists hidden plug-ins cannot affect the
        // ones after it.
        library.setShowHidden(false);
        c.set();
        EXPECT_EQ(namesOf(library.displayedFamilies()), c.families);
    }
}

// The displayed families come from one walk over the library with its texts derived once per
// list; they must equal grouping the listed plug-ins with the filters' member test.
TEST_F(PluginLibrarySearchTest, DisplayedFamiliesEqualGroupingTheListedPluginsWithTheFilters) {
    liveEdition();
    auto catalog = std::make_shared<orvane::testing::FakeNativeCatalog>();
    driver->answers.nativeCatalog = catalog;
    // The answer looks at the effective type, so a correction in the type store can change what
    // the driver accepts. Below, Bass is corrected to a MIDI processor, the type refused here.
    driver->answers.canInsert = [](const AudioPlugin& plugin) { return plugin.effectiveType() != T::midiProcessor; };
    QList<AudioPlugin> plugins = {
        plug("Amp (m)", "am"),
        plug("Amp (s)", "as"),
        plug("Amp (m)", "vst3-am", "Acme", T::effect, PluginFormat::vst3),
        plug(QString::fromUtf8("Écho (0->2)"), "e02", QString::fromUtf8("Zéphyr")),
        plug(QString::fromUtf8("Écho (s)"), "es", QString::fromUtf8("Zéphyr")),
        plug("Arp", "arp", "Bolt", T::midiProcessor),
        plug("Bass", "bass", "Bolt", T::instrument),
        plug("Keys", "keys", "Bolt", T::unknown, PluginFormat::vst2),
        catalog->device("Operator", T::instrument),
        catalog->device("Chord", T::midiProcessor),
    };
    // Positions in the list count from here on: 1 is Amp (s), 6 is Bass and 7 is Keys. Inserting a
    // record before them would redirect the overrides and the corrections below.
    plugins[1].sourceManufacturer = "acme inc";
    plugins[7].visualKeyOverride = "keys-picture";
    library.setScannedPlugins(plugins);
    favorites.setFavorite(true, "as");
    favorites.setFavorite(true, "es");
    favorites.setFavorite(true, catalog->device("Operator", T::instrument).componentKey());
    groups.setGroups({{.id = groupID, .name = "G", .keys = {"bass"}},
                      {.id = childID, .name = "C", .parentID = groupID, .keys = {"e02", "keys"}}});

    // These steps are not undone: each one acts on the state left by those before it, so their
    // order is part of the test. The last scan drops both AU members of Amp, which leaves the VST3
    // one and a favourite, "as", that no longer names a scanned plug-in.
    const std::function<void()> stores[] = {
        [] {},
        [&] { types.setOverride(T::instrument, plugins[7]); },
        [&] { types.setOverride(T::midiProcessor, plugins[6]); },
        [&] { hidden.setManufacturer(true, QString::fromUtf8("Zéphyr")); },
        [&] {
            // Keys is named by its visual key override, Amp (s) by its own key.
            hidden.assignPlugins({{"keys-picture", "Keys"}, {"as", "Amp"}});
        },
        [&] { hidden.setType(true, T::effect); },
        [&] { favorites.setSortMode(FavoriteSortMode::custom); },
        [&] { library.setScannedPlugins(plugins.mid(2)); },
    };
    const std::function<void()> filters[] = {
        [] {},
        [&] { library.setSearchText("amp"); },
        [&] { library.setSearchText(QString::fromUtf8("ZEPHYR stéréo")); },
        [&] { library.setSearchText("acme mono vst3"); },
        [&] { library.setSearchText("instrument"); },
        [&] { library.setSearchText("vst2"); },
        [&] { library.setSearchText("inc"); },
        [&] { library.setFavoritesOnly(true); },
        [&] { library.setSelectedGroupID(groupID); },
        [&] { library.setSelectedType(T::instrument); },
        [&] { library.setSelectedManufacturer("Bolt"); },
    };
    int step = 0;
    for (const auto& store : stores) {
        store();
        for (const bool showHidden : {false, true}) {
            for (const auto& filter : filters) {
                // The number in a failure message leads back to the combination. There are 8 store
                // steps, 2 hidden settings and 11 filters, so each store step takes 22 numbers.
                // Step 25 is 22 + 3: the second store step, hidden plug-ins not listed, third
                // filter, the search "ZEPHYR stéréo".
                SCOPED_TRACE(++step);
                library.resetFilters();
                library.setShowHidden(showHidden);
                filter();
                EXPECT_EQ(library.displayedFamilies(), groupedListedPlugins(library, favorites, groups));
            }
        }
    }
}

// Without a search the families are kept from one read to the next: a search typed and cleared
// gives them back as they were, and every change they depend on shows at the next read, whether
// announced (a field, a store) or not (the driver, its answers, the locale).
TEST_F(PluginLibrarySearchTest, TheFamiliesWithoutASearchFollowEveryChangeButTheSearch) {
    // Each case gets its own stores and library, so nothing hidden, favoured or filed in one case
    // reaches the next. The stores are the base class and are thus built before the library and
    // destroyed after it. The driver is still the fixture's, shared by all cases.
    struct World : orvane::testing::LibraryStores {
        PluginLibrary library{collaborators()};
    };
    auto catalog = std::make_shared<orvane::testing::FakeNativeCatalog>();
    driver->answers.nativeCatalog = catalog;
    const QList<AudioPlugin> plugins = {
        plug("Amp (m)", "am"),
        plug("Amp (s)", "as"),
        plug("Bass", "bass", "Bolt", T::instrument),
        plug("Delay", "delay", "Bolt"),
        plug("Echo", "echo", QString::fromUtf8("Zéphyr")),
        plug(QString::fromUtf8("Öl"), "ol"),
        plug("Zeta", "zeta"),
        catalog->device("Operator", T::instrument),
    };
    // Filling this puts a second configuration over the fixture's; resetting it brings the first
    // one back.
    std::optional<Orvane::ConfigurationScope> otherDriver;
    // A default-constructed QLocale copies the default in force at this moment. It is kept to
    // restore that default at the end of each case.
    const QLocale french;
    // The maker is captured by value because the predicate lives on after this lambda returns. One
    // case takes just the predicate and puts it on the present driver; another installs the whole
    // new driver. Both kinds of change come without a signal.
    const auto refusing = [](const QString& maker) {
        auto made = std::make_shared<orvane::testing::FakeDAWDriver>();
        made->answers.canInsert = [maker](const AudioPlugin& plugin) { return plugin.manufacturer != maker; };
        return made;
    };
    const auto none = [](World&) {};
    // "before" prepares the state in which the first list is read and "change" is what the library
    // must notice. Each change has to alter the family names or their order, since the end of the
    // loop checks that. The new scan drops just Amp (m), leaving Amp (s) alone in its family, and
    // is held to the same check.
    const struct {
        const char* name;
        std::function<void(World&)> before;
        std::function<void(World&)> change;
    } cases[] = {
        {"a plug-in hidden", none, [&](World& w) { w.hidden.setPlugin(true, plugins[3]); }},
        {"a maker hidden", none, [](World& w) { w.hidden.setManufacturer(true, "Bolt"); }},
        {"hidden plug-ins listed", [&](World& w) { w.hidden.setPlugin(true, plugins[3]); },
         [](World& w) { w.library.setShowHidden(true); }},
        {"a type corrected", [](World& w) { w.library.setSelectedType(T::instrument); },
         [&](World& w) { w.types.setOverride(T::instrument, plugins[4]); }},
        {"a favourite added",
         [](World& w) {
             w.favorites.setFavorite(true, "bass");
             w.library.setFavoritesOnly(true);
         },
         [](World& w) { w.favorites.setFavorite(true, "echo"); }},
        {"the favourites reordered",
         [](World& w) {
             for (const QString key : {"bass", "echo"})
                 w.favorites.setFavorite(true, key);
             w.favorites.setSortMode(FavoriteSortMode::custom);
             w.library.setFavoritesOnly(true);
         },
         [](World& w) {
             // The same two favourites stay, so this case differs in order alone. A check on which
             // families are listed would not see it.
             w.favorites.setOrder({"echo", "bass"});
         }},
        {"a plug-in filed in the group",
         [](World& w) {
             w.groups.setGroups({{.id = groupID, .name = "G", .keys = {"bass"}}});
             w.library.setSelectedGroupID(groupID);
         },
         [](World& w) { w.groups.add({"echo"}, groupID); }},
        {"a new scan", none, [&](World& w) { w.library.setScannedPlugins(plugins.mid(1)); }},
        {"a type chosen", none, [](World& w) { w.library.setSelectedType(T::instrument); }},
        {"a maker chosen", none, [](World& w) { w.library.setSelectedManufacturer("Bolt"); }},
        {"the native devices left out", none, [](World& w) { w.library.setShowNativePlugins(false); }},
        {"the driver's answers", none,
         [&](World&) { driver->answers.canInsert = refusing("Bolt")->answers.canInsert; }},
        {"another driver", none, [&](World&) { otherDriver.emplace("LogicOrvane", refusing("Acme")); }},
        {"another locale", none, [](World&) { QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed in every round: the driver outlives the cases, and one of them replaces this
        // answer with a refusing one.
        driver->answers.canInsert = [](const AudioPlugin&) { return true; };
        World w;
        w.library.setScannedPlugins(plugins);
        c.before(w);
        const QList<PluginFamily> before = w.library.displayedFamilies();
        ASSERT_TRUE(before == groupedListedPlugins(w.library, w.favorites, w.groups));
        w.library.setSearchText("amp");
        // Makes sure the search really gave another list. Otherwise the sharing check below would
        // say little.
        EXPECT_NE(namesOf(w.library.displayedFamilies()), namesOf(before));
        w.library.setSearchText("");
        // QList shares its data between copies until one is modified. Being shared with the first
        // list means the library handed out the kept families again; a list rebuilt with equal
        // content would fail here.
        EXPECT_TRUE(w.library.displayedFamilies().isSharedWith(before));

        c.change(w);
        const QList<PluginFamily> after = w.library.displayedFamilies();
        EXPECT_TRUE(after == groupedListedPlugins(w.library, w.favorites, w.groups))
            << namesOf(after).join(", ").toStdString();
        // Guards the case itself: if the change altered nothing, the comparison above would pass
        // even for a list that was never refreshed.
        EXPECT_NE(namesOf(after), namesOf(before));
        // The driver and the locale are put back after the last read, because the expected list
        // too must be built under the changed ones.
        otherDriver.reset();
        QLocale::setDefault(french);
    }
}

TEST_F(PluginLibrarySearchTest, ALargeListGivesTheFamiliesOfGroupingItsPlugins) {
    // Enough records to be indexed on several threads, families and makers across them.
    liveEdition();
    const QStringList makers = {"Acme", QString::fromUtf8("Zéphyr"), "Bolt", "acme"};
    const QStringList codes = {"", " (m)", " (s)", " (0->2)"};
    QList<AudioPlugin> plugins;
    for (int i = 0; i < 5000; ++i) {
        // 7919 and 1300 share no factor, so a number returns every 1300 records, and since 1300 is
        // a multiple of 4 it returns with the same suffix. For i = 1, 7919 % 1300 is 119, giving
        // "Plug 119 (m)", and again for i = 1301, 2601 and 3901. Plug-ins of one name thus lie far
        // apart in the list.
        const QString name = QStringLiteral("Plug %1%2").arg((i * 7919) % 1300).arg(codes[i % 4]);
        // The maker index stays within 0 to 3. It reaches 3, the lower-case "acme", when i leaves
        // 2 on division by 3 and is a multiple of 11: i = 11 gives 2 + 1.
        plugins << plug(name, QStringLiteral("k%1").arg(i), makers[i % 3 + (i % 11 == 0)],
                        i % 5 ? T::effect : T::instrument, i % 6 ? PluginFormat::au : PluginFormat::vst3);
    }
    library.setScannedPlugins(plugins);
    for (const QString& search : {QString(), QStringLiteral("plug 12"), QString::fromUtf8("zephyr stéréo"),
                                  QStringLiteral("acme vst3"), QStringLiteral("instrument mono")}) {
        SCOPED_TRACE(search.toStdString());
        library.setSearchText(search);
        // No favourites filter or group is chosen in this test, so there is no order scope and the
        // grouped list needs no further sorting.
        const std::optional<CaptureFilter> caption = library.filterCaption();
        const QList<PluginFamily> expected =
            PluginFamily::group(library.listedPlugins(), caption ? caption->matches : PluginFamily::Predicate(),
                                PluginLibrary::searchFilters(PluginLibrary::searchTerms(library.searchText())));
        EXPECT_EQ(library.displayedFamilies(), expected);
    }
}

// The filter is already on when the favourite is added, so the next read has to pick it up. The
// family comes back with both variants, and its matching members tell which of them passed the
// filter.
TEST_F(PluginLibrarySearchTest, AFavouriteMemberShowsItsWholeFamily) {
    library.setScannedPlugins({plug("Amp (m)", "m"), plug("Amp (s)", "s"), plug("Bus", "b")});
    library.setFavoritesOnly(true);
    EXPECT_TRUE(library.displayedFamilies().isEmpty());
    favorites.setFavorite(true, "s");
    const QList<PluginFamily> shown = library.displayedFamilies();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(keysOf(shown.first().variants), QStringList({"m", "s"}));
    EXPECT_EQ(keysOf(shown.first().matching), QStringList{"s"});
}

TEST_F(PluginLibrarySearchTest, FavouritesAndGroupsShowInTheFavouritesOrder) {
    library.setScannedPlugins({plug("Alpha", "a"), plug("Beta", "b"), plug("Gamma", "g")});
    // The favourites are added in an order that differs from that of their names, so the two sort
    // modes give different lists.
    for (const QString key : {"g", "a", "b"})
        favorites.setFavorite(true, key);
    // The custom order names "g" alone. "b" belongs to the group without a place in that order and
    // is expected after it.
    groups.setGroups({{.id = groupID, .name = "G", .keys = {"b", "g"}, .customOrder = QStringList{"g"}}});
    int notifications = 0;
    QObject::connect(&library, &PluginLibrary::changed, [&] { ++notifications; });

    library.setFavoritesOnly(true);
    EXPECT_EQ(namesOf(library.displayedFamilies()), QStringList({"Alpha", "Beta", "Gamma"}));
    // Cleared because turning the favourites filter on may have counted. What is checked is that
    // one change of sort mode in the store leads to exactly one signal from the library.
    notifications = 0;
    favorites.setSortMode(FavoriteSortMode::custom);
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(namesOf(library.displayedFamilies()), QStringList({"Gamma", "Alpha", "Beta"}));
    library.setSelectedGroupID(groupID);
    EXPECT_EQ(namesOf(library.displayedFamilies()), QStringList({"Gamma", "Beta"}));
    library.setSelectedGroupID(std::nullopt);
    // All three plug-ins are favourites, so the order is what tells the states apart. Name order,
    // rather than the custom Gamma, Alpha, Beta, shows that the favourites filter set earlier did
    // not survive the choice of a group.
    EXPECT_EQ(namesOf(library.displayedFamilies()), QStringList({"Alpha", "Beta", "Gamma"}));
}

// The scopes replace each other in turn. After a group has been chosen, an id that names no group
// gives no scope at all; it does not fall back to the favourites asked for earlier.
TEST_F(PluginLibrarySearchTest, TheOrderScopeFollowsAnExistingGroupElseTheFavourites) {
    groups.setGroups({{.id = groupID, .name = "G"}});
    EXPECT_EQ(library.favoriteOrderScope(), std::nullopt);
    library.setFavoritesOnly(true);
    EXPECT_EQ(library.favoriteOrderScope(), FavoriteOrderScope::favorites());
    library.setSelectedGroupID(groupID);
    EXPECT_EQ(library.favoriteOrderScope(), FavoriteOrderScope::group(groupID));
    library.setSelectedGroupID(childID); // names no group
    EXPECT_EQ(library.favoriteOrderScope(), std::nullopt);
}

// Whether anything is filtered

TEST_F(PluginLibrarySearchTest, ActiveFiltersCountFavouritesAndGroupsOnlyForTheReset) {
    // hasActiveFilters() leaves favourites and groups out, hasAnyActiveFilter() counts them. Both
    // go by what is set, not by its effect: a search of spaces counts although it holds no term,
    // and a deleted group counts for the second although it narrows nothing.
    const struct {
        const char* what;
        std::function<void()> set;
        bool active;
        bool any;
    } cases[] = {
        {"nothing", [] {}, false, false},
        {"spaces", [&] { library.setSearchText("  "); }, true, true},
        {"type", [&] { library.setSelectedType(T::effect); }, true, true},
        {"manufacturer", [&] { library.setSelectedManufacturer(""); }, true, true},
        {"favourites", [&] { library.setFavoritesOnly(true); }, false, true},
        {"deleted group", [&] { library.setSelectedGroupID(QUuid::createUuid()); }, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        library.resetFilters();
        c.set();
        EXPECT_EQ(library.hasActiveFilters(), c.active);
        EXPECT_EQ(library.hasAnyActiveFilter(), c.any);
    }
}

// Caption for the capture

TEST_F(PluginLibrarySearchTest, TheCaptionNamesTheFiltersInOrder) {
    groups.setGroups({{.id = groupID, .name = "Voix"}});
    // The parts are joined in the order type, maker, search, whatever the list shows. The search
    // is quoted without its outer spaces, so " delay " becomes « delay ». Blank text, with a tab
    // or not, and a deleted group give no caption.
    const struct {
        const char* what;
        std::function<void()> set;
        std::optional<QString> label;
    } cases[] = {
        {"nothing", [] {}, std::nullopt},
        {"spaces", [&] { library.setSearchText(" \t "); }, std::nullopt},
        {"favourites", [&] { library.setFavoritesOnly(true); }, QString("Favoris")},
        {"type, maker, search",
         [&] {
             library.setSelectedType(T::effect);
             library.setSelectedManufacturer("Acme");
             library.setSearchText(" delay ");
         },
         QString::fromUtf8("Effet · Acme · recherche « delay »")},
        {"group", [&] { library.setSelectedGroupID(groupID); }, QString::fromUtf8("groupe « Voix »")},
        {"deleted group", [&] { library.setSelectedGroupID(childID); }, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        library.resetFilters();
        c.set();
        const std::optional<CaptureFilter> caption = library.filterCaption();
        EXPECT_EQ(caption ? std::optional<QString>(caption->label) : std::nullopt, c.label);
    }
}

TEST_F(PluginLibrarySearchTest, TheCaptionKeepsTheFiltersButReadsTheFavouritesAnew) {
    liveEdition();
    const AudioPlugin delayAU = plug("Delay (m)", "d-au");
    const AudioPlugin delayVST = plug("Delay (s)", "d-vst", "Acme", T::effect, PluginFormat::vst3);
    const AudioPlugin chorus = plug("Chorus", "c");
    favorites.setFavorite(true, "d-au");
    favorites.setFavorite(true, "d-vst");
    library.setFavoritesOnly(true);
    library.setSearchText("delay vst3");
    const std::optional<CaptureFilter> caption = library.filterCaption();
    ASSERT_TRUE(caption);
    // From here the library filters nothing, yet the caption goes on testing "delay vst3" and the
    // favourites filter it was made with.
    library.resetFilters();

    EXPECT_TRUE(caption->matches(delayVST));
    // The format word is a word to find here, not a preference.
    EXPECT_FALSE(caption->matches(delayAU));
    EXPECT_FALSE(caption->matches(chorus));
    // The filter is kept but the set of favourites is not copied: the same caption refuses the
    // plug-in as soon as it is no favourite.
    favorites.setFavorite(false, "d-vst");
    EXPECT_FALSE(caption->matches(delayVST));
}

// The display names' collation is kept with the list, and made again in a new locale.
TEST_F(PluginLibrarySearchTest, FamiliesFollowTheLocaleOfTheirRead) {
    library.setScannedPlugins({plug("Zeta", "z"), plug(QString::fromUtf8("Öl"), "o")});
    EXPECT_EQ(namesOf(library.displayedFamilies()), QStringList({QString::fromUtf8("Öl"), "Zeta"}));
    const QLocale french;
    // Swedish places ö after z, so Öl moves behind Zeta. The plug-ins are not scanned again, so
    // the new order has to come from the read alone.
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    const QStringList swedish = namesOf(library.displayedFamilies());
    QLocale::setDefault(french);
    EXPECT_EQ(swedish, QStringList({"Zeta", QString::fromUtf8("Öl")}));
    EXPECT_EQ(namesOf(library.displayedFamilies()), QStringList({QString::fromUtf8("Öl"), "Zeta"}));
}

// Names and makers keep their digit runs by value and ignore case under every locale, the C
// locale of many machines among them.
TEST_F(PluginLibrarySearchTest, FamiliesAndMakersInNumericCaselessOrderInEveryLocale) {
    // Digit runs compare as numbers: 2 < 14 < 104 for the makers, where a comparison by characters
    // would put "maker104" before "maker14". Mixed upper and lower case in "EQ 9" and "eq 10"
    // shows that case does not separate them, and Eclair comes before Éclair.
    library.setScannedPlugins({plug("Plug 10", "p10", "maker104"), plug("eq 10", "e10", "maker14"),
                               plug("Plug 2", "p2", "Maker2"), plug("EQ 9", "e9", "maker104"),
                               plug(QString::fromUtf8("Éclair"), "ec1", "Maker2"), plug("Eclair", "ec2", "maker14")});
    const QLocale french;
    for (const char* name : {"C.UTF-8", "POSIX", "fr_FR.UTF-8", "en_US.UTF-8"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        const QStringList families = namesOf(library.displayedFamilies());
        QStringList makers;
        for (const auto& entry : library.manufacturerEntries())
            makers << entry.first;
        // Both lists are read under the locale being tested, then the default is restored before
        // the checks.
        QLocale::setDefault(french);
        EXPECT_EQ(families, QStringList({"Eclair", QString::fromUtf8("Éclair"), "EQ 9", "eq 10", "Plug 2", "Plug 10"}))
            << name;
        EXPECT_EQ(makers, QStringList({"Maker2", "maker14", "maker104"})) << name;
    }
}

} // namespace
