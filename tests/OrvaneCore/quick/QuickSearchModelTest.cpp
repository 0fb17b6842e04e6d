/*
 * Checks the quick-search model on stores held in memory: a test changes the scope, the query, the
 * selection or a store, then reads back the row ids, the signals tallied by count(), or the
 * `inserted` list that stands for the DAW. The tests start from the same small library, filled
 * before the model is made, and makeGroups() adds a group tree where the scopes need one.
 * makeModel() has to run before rowIDs(), which reads whichever model the fixture currently owns.
 */
#include "OrvaneCore/quick/QuickSearchModel.h"
#include "platform/text/UUIDText.h"
#include "tests/OrvaneCore/quick/QuickSearchFixture.h"

using namespace orvane;
using namespace orvane::testing;
using Scope = QuickSearchModel::Scope;

namespace {

// Counts the emissions of a signal.
template <typename Sender, typename Signal> std::shared_ptr<int> count(const Sender* sender, Signal signal) {
    // Shared between the caller and the connected lambda: the connection lasts as long as the
    // sender, which may outlive the test's local variable, so the lambda holds its own reference
    // to the number.
    auto counter = std::make_shared<int>(0);
    QObject::connect(sender, signal, [counter] { ++*counter; });
    return counter;
}

class QuickSearchModelTest : public QuickSearchFixture {
protected:
    // Six plug-ins give five rows, because the (m) and (s) versions of Compressor X form one
    // family. Several tests rely on that count and on the order by name: Bus Comp, Compressor X,
    // Drive, Écho, Reverb.
    QuickSearchModelTest() {
        library.setScannedPlugins({plug("Bus Comp", "bus"), plug("Compressor X (m)", "cxm"),
                                   plug("Compressor X (s)", "cxs"), plug("Drive", "drive"), plug("Écho", "echo"),
                                   plug("Reverb", "verb")});
    }
    // A (with A1) and B.
    void makeGroups() {
        a = stores.groups.createGroup("Alpha", std::nullopt)->id;
        // Alpha must exist first, as its id is the parent here. The name "Sous-alpha" contains
        // "alpha" too, which the search by group name uses.
        a1 = stores.groups.createGroup("Sous-alpha", a)->id;
        b = stores.groups.createGroup("Beta", std::nullopt)->id;
    }

    QUuid a, a1, b;
};

TEST_F(QuickSearchModelTest, TheStoredScopeAndItsOldFavouritesSwitch) {
    const QUuid id = QUuid::createUuid();
    struct Case {
        std::optional<QVariant> stored;
        std::optional<bool> favoritesOnly;
        Scope scope;
    };
    // The old switch counts only while no scope is stored: with "junk" or "all" stored, a true
    // switch still gives all, and with nothing stored it gives favourites. A group id is
    // recognised in lower case as well.
    const Case cases[] = {
        {QString("chains"), std::nullopt, Scope::chains()},
        {QString("favorites"), std::nullopt, Scope::favorites()},
        {platform::UUIDText::write(id).toLower(), std::nullopt, Scope::group(id)},
        {QString("junk"), true, Scope::all()},
        {QString("all"), true, Scope::all()},
        {std::nullopt, true, Scope::favorites()},
        {std::nullopt, false, Scope::all()},
        {std::nullopt, std::nullopt, Scope::all()},
    };
    for (const Case& c : cases) {
        // Fresh defaults for each case, so that a key left absent by std::nullopt is not filled by
        // the case before.
        platform::FakeUserDefaults stored;
        if (c.stored)
            stored.set(QuickSearchModel::scopeDefaultsKey, *c.stored);
        if (c.favoritesOnly)
            stored.set(QuickSearchModel::legacyFavoritesOnlyKey, *c.favoritesOnly);
        EXPECT_EQ(QuickSearchModel::loadScope(stored), c.scope) << c.stored.value_or("absent").toString().toStdString();
    }
}

TEST_F(QuickSearchModelTest, AssigningTheScopeStoresItAndGoesBackToTheFirstRowEvenWhenEqual) {
    QuickSearchModel& m = makeModel();
    const auto scopeChanges = count(&m, &QuickSearchModel::scopeChanged);
    // Moved off the first row beforehand, otherwise the return to 0 could not be seen. The model
    // already starts on all, so the assignment below changes nothing and emits nothing, yet it
    // still writes "all" and resets the row.
    m.setSelectedIndex(3);
    m.setScope(Scope::all());
    EXPECT_EQ(*scopeChanges, 0);
    EXPECT_EQ(m.selectedIndex(), 0);
    EXPECT_EQ(defaults.string(QuickSearchModel::scopeDefaultsKey), "all");

    // A fixed id with letters in it, so that the stored form can be compared exactly: upper case
    // and without braces.
    const QUuid id = QUuid::fromString(QStringLiteral("{0f8fad5b-d9cb-469f-a165-70867728950e}"));
    m.setScope(Scope::group(id));
    EXPECT_EQ(*scopeChanges, 1);
    EXPECT_EQ(defaults.string(QuickSearchModel::scopeDefaultsKey), "0F8FAD5B-D9CB-469F-A165-70867728950E");
    // The second model reads the scope from the same defaults. Making it destroys the first, so
    // `m` dangles from here on and must not be used again.
    EXPECT_EQ(makeModel().scope(), Scope::group(id));
}

TEST_F(QuickSearchModelTest, TabCyclesThroughTheScopesAndTheGroupsDepthFirstBothWays) {
    makeGroups();
    QuickSearchModel& m = makeModel();
    QList<Scope> forward;
    // The ring has five stops, all, favourites, A, A1 and B, so the fifth step is back at all and
    // the sixth repeats the first. The chains scope is no stop here, where no chain exists.
    for (int i = 0; i < 6; ++i) {
        m.cycleScope(1);
        forward << m.scope();
    }
    EXPECT_EQ(forward, (QList<Scope>{Scope::favorites(), Scope::group(a), Scope::group(a1), Scope::group(b),
                                     Scope::all(), Scope::favorites()}));
    m.setScope(Scope::all());
    // One step back from the first stop wraps round to the last, B. The top scopes leave out A1,
    // which is reached through its parent.
    m.cycleScope(-1);
    EXPECT_EQ(m.scope(), Scope::group(b));
    EXPECT_EQ(m.topScopes(), (QList<Scope>{Scope::all(), Scope::favorites(), Scope::group(a), Scope::group(b)}));
}

TEST_F(QuickSearchModelTest, AScopeThatIsGoneCountsAsAllUntilChanged) {
    makeGroups();
    QuickSearchModel& m = makeModel();
    m.setScope(Scope::group(b));
    stores.groups.deleteGroup(b);
    // The chosen scope stays stored as B; only the effective one falls back to all, which is why
    // the rows are the five of the whole library while the title has no name to show.
    EXPECT_EQ(m.effectiveScope(), Scope::all());
    EXPECT_EQ(m.scopeTitle(m.scope()), "?");
    EXPECT_EQ(m.scope(), Scope::group(b));
    EXPECT_EQ(rowIDs().size(), 5);

    const std::optional<PluginChain> chain = chains.create("Voix", {plug("Drive", "drive")});
    m.setScope(Scope::chains());
    EXPECT_EQ(m.effectiveScope(), Scope::chains());
    chains.deleteChain(chain->id);
    EXPECT_EQ(m.effectiveScope(), Scope::all());
    EXPECT_TRUE(m.isScopeActive(Scope::all()));
    // The step starts from the effective scope, not from the chains scope still held: after all
    // comes favourites.
    m.cycleScope(1);
    EXPECT_EQ(m.scope(), Scope::favorites());
}

// The rows are kept between two reads, and made again after each change they come from.
TEST_F(QuickSearchModelTest, TheRowsFollowTheLibraryTheStoresAndTheQueryBetweenReads) {
    QuickSearchModel& m = makeModel();
    m.setScope(Scope::favorites());
    // This read matters beyond its result: it leaves an empty list that the next line's favourite
    // has to invalidate. The reads between the later changes do the same for the library, the
    // chains and the query.
    EXPECT_TRUE(rowIDs().isEmpty());
    stores.favorites.setFavorite(true, "drive");
    EXPECT_EQ(rowIDs(), QStringList{"plugin:plugin:drive"});
    m.setScope(Scope::all());
    m.setQuery("dr");
    EXPECT_EQ(rowIDs(), QStringList{"plugin:plugin:drive"});
    library.setScannedPlugins({plug("Drive", "drive"), plug("Dry Room", "room")});
    EXPECT_EQ(rowIDs(), (QStringList{"plugin:plugin:drive", "plugin:plugin:room"}));
    const std::optional<PluginChain> chain = chains.create("Drums", {plug("Drive", "drive")});
    // "Drums" contains "dr", so the new chain takes row 0 ahead of the plug-ins. The query "room"
    // then matches neither it nor Drive.
    EXPECT_EQ(rowIDs().value(0), "chain:" + platform::UUIDText::write(chain->id));
    m.setQuery("room");
    EXPECT_EQ(rowIDs(), QStringList{"plugin:plugin:room"});
}

TEST_F(QuickSearchModelTest, AParentPillStaysLitWhileItsSubGroupIsTheScope) {
    makeGroups();
    QuickSearchModel& m = makeModel();
    m.setScope(Scope::group(a1));
    EXPECT_TRUE(m.isScopeActive(Scope::group(a)));
    EXPECT_TRUE(m.isScopeActive(Scope::group(a1)));
    EXPECT_FALSE(m.isScopeActive(Scope::group(b)));
    EXPECT_EQ(m.expandedGroup()->id, a); // A1 has no sub-group: its parent's row
    m.setScope(Scope::group(a));
    // A has a sub-group, so its own row is open; B has neither a sub-group nor a parent, so there
    // is no row to open.
    EXPECT_EQ(m.expandedGroup()->id, a);
    m.setScope(Scope::group(b));
    EXPECT_FALSE(m.expandedGroup());
}

TEST_F(QuickSearchModelTest, ChainsComeFirstForAQueryOnlyAndAloneInTheirScope) {
    chains.create("Drums bus", {plug("Bus Comp", "bus")});
    chains.create("Voix", {plug("Drive", "drive"), plug("Reverb", "verb")});
    QuickSearchModel& m = makeModel();
    // Two chains exist, but without a query they stay out of the all scope. Écho stands between
    // Drive and Reverb, so its accent does not push it to the end of the order.
    const QStringList families{"plugin:plugin:bus", "plugin:family:Acme|Compressor X", "plugin:plugin:drive",
                               "plugin:plugin:echo", "plugin:plugin:verb"};
    EXPECT_EQ(rowIDs(), families);
    // A query of blanks alone counts as empty, so it brings up no chains and filters nothing.
    m.setQuery("  \t");
    EXPECT_EQ(rowIDs(), families);

    // "dr" is in "Drums bus" and in the name of an item of "Voix".
    m.setQuery("dr");
    const QStringList ids = rowIDs();
    // Fatal on failure, since the lines below index into the list.
    ASSERT_EQ(ids.size(), 3);
    EXPECT_TRUE(ids[0].startsWith("chain:"));
    EXPECT_TRUE(ids[1].startsWith("chain:"));
    EXPECT_EQ(ids[2], "plugin:plugin:drive");

    m.setScope(Scope::chains());
    m.setQuery("");
    QStringList names;
    for (const QuickItem& item : m.items())
        names << item.chain()->name;
    EXPECT_EQ(names, QStringList({"Drums bus", "Voix"}));
}

TEST_F(QuickSearchModelTest, NamesBeginningWithTheQueryComeFirstLowerCasedWithoutFolding) {
    QuickSearchModel& m = makeModel();
    m.setQuery("comp");
    // By name alone Bus Comp would come first; beginning with the query outranks that order.
    EXPECT_EQ(rowIDs(), QStringList({"plugin:family:Acme|Compressor X", "plugin:plugin:bus"}));
    // "Écho" matches "e" (every type label "Effet" does too) but its É is no prefix e.
    m.setQuery("e");
    // All five rows match and none begins with "e", so the order by name remains and Écho has
    // index 3, after Bus Comp, Compressor X and Drive. Were É folded to e, it would be at 0.
    EXPECT_EQ(rowIDs().indexOf("plugin:plugin:echo"), 3);
    m.setQuery("é");
    EXPECT_EQ(rowIDs().first(), "plugin:plugin:echo");
}

TEST_F(QuickSearchModelTest, AGroupTakesItsOwnKeysWhileAnAncestorsNameStillFindsThePlugin) {
    makeGroups();
    stores.groups.add({"verb"}, a1);
    stores.groups.add({"bus"}, a);
    QuickSearchModel& m = makeModel();
    m.setScope(Scope::group(a));
    // Only keys filed directly in Alpha are rows of its scope: Reverb, filed in the sub-group, is
    // left out.
    EXPECT_EQ(rowIDs(), QStringList({"plugin:plugin:bus"}));
    m.setScope(Scope::all());
    m.setQuery("alpha");
    EXPECT_EQ(rowIDs(), QStringList({"plugin:plugin:bus", "plugin:plugin:verb"}));
    // The sub-group's own name still finds its plug-in.
    stores.groups.rename(a, "Gamma");
    // Bus Comp drops out because "Gamma" no longer contains the query; Reverb is still found
    // through "Sous-alpha".
    EXPECT_EQ(rowIDs(), QStringList({"plugin:plugin:verb"}));
    m.setScope(Scope::favorites()); // filing made them favourites
    m.setQuery("");
    EXPECT_EQ(rowIDs(), QStringList({"plugin:plugin:bus", "plugin:plugin:verb"}));
}

TEST_F(QuickSearchModelTest, OptionArrowsChooseAVariantThatReturnInsertsAndOptionReturnMakesTheDefault) {
    QuickSearchModel& m = makeModel();
    m.setQuery("compressor");
    const auto choices = count(&m, &QuickSearchModel::variantChoiceChanged);
    // The family has two variants, so the first step goes from cxm to cxs and the other two stop
    // at the end without wrapping or emitting.
    for (int i = 0; i < 3; ++i)
        m.moveVariant(1);
    EXPECT_EQ(*choices, 1);
    const PluginFamily family = *m.selectedItem()->family();
    EXPECT_EQ(m.chosenVariant(family).componentKey(), "cxs");
    m.moveVariant(-1);
    m.moveVariant(1);
    m.pickSelected(true);
    EXPECT_EQ(inserted, QStringList({"cxs"}));
    EXPECT_EQ(stores.variants.preferredVariant(family.variants, family.id).componentKey(), "cxs");

    // A new query forgets the choice; a lone variant records no default.
    m.setQuery("drive");
    m.moveVariant(1);
    EXPECT_TRUE(m.variantChoice().isEmpty());
    // Connected after the first pick, which did record a default, so that only the pick of Drive
    // can raise the count.
    const auto defaultsChanged = count(&stores.variants, &PluginVariantStore::explicitVariantsChanged);
    m.pickSelected(true);
    EXPECT_EQ(inserted, QStringList({"cxs", "drive"}));
    EXPECT_EQ(*defaultsChanged, 0);
}

TEST_F(QuickSearchModelTest, PickHidesThePanelBeforeInserting) {
    chains.create("Voix", {plug("Drive", "drive")});
    QuickSearchModel& m = makeModel();
    QStringList order;
    // Records how many insertions had been made when the panel was dismissed. Were the order
    // reversed, the first entry would read 1 instead of 0.
    m.setDismiss([&] { order << QString("dismiss with %1 inserted").arg(inserted.size()); });
    m.setQuery("voix");
    m.pickSelected(false);
    m.insertPlugin(plug("Reverb", "verb"));
    EXPECT_EQ(order, QStringList({"dismiss with 0 inserted", "dismiss with 1 inserted"}));
    EXPECT_EQ(inserted, QStringList({"chain Voix", "verb"}));

    // Nothing to pick: nothing happens.
    m.setQuery("zzz");
    m.pickSelected(false);
    EXPECT_EQ(order.size(), 2);
}

TEST_F(QuickSearchModelTest, TheSelectionStaysWithinTheRowsAndResetsOnANewQueryOnly) {
    QuickSearchModel& m = makeModel();
    const auto selections = count(&m, &QuickSearchModel::selectedIndexChanged);
    m.moveSelection(-1);
    EXPECT_EQ(m.selectedIndex(), 0);
    // Five rows make 4 the last index, so a step of 10 is cut to 4. Of the three moves only this
    // one changes the index, hence a single signal.
    m.moveSelection(10);
    EXPECT_EQ(m.selectedIndex(), 4);
    m.moveSelection(1);
    EXPECT_EQ(*selections, 1);
    // Equal to the query already set, so the selection stays; "r" is a real change and sends it
    // back to 0.
    m.setQuery("");
    EXPECT_EQ(m.selectedIndex(), 4);
    m.setQuery("r");
    EXPECT_EQ(m.selectedIndex(), 0);
    m.setQuery("zzz");
    m.moveSelection(1);
    // With no rows the index rests at 0 instead of going negative, so it alone does not prove that
    // a row exists: selectedItem() has to be checked.
    EXPECT_EQ(m.selectedIndex(), 0);
    EXPECT_FALSE(m.selectedItem());
}

TEST_F(QuickSearchModelTest, PrepareEmptiesTheQueryAndTheChoicesButKeepsTheScope) {
    QuickSearchModel& m = makeModel();
    m.setScope(Scope::favorites());
    m.setQuery("compressor");
    m.moveVariant(1);
    m.prepare();
    EXPECT_EQ(m.query(), "");
    EXPECT_TRUE(m.variantChoice().isEmpty());
    EXPECT_EQ(m.scope(), Scope::favorites());
}

} // namespace
