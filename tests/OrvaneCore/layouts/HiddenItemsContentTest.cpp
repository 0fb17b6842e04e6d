/*
 * Checks how the hidden types, makers and plug-ins in a HiddenItemsStore become rows and a summary
 * sentence. Each test writes to the store, builds the content from it and a plug-in list through
 * make() or of(), and compares the texts. Rows also lead back to the store: showAgain() takes a
 * row and removes the entry it came from, after which the content has to be built again to show
 * the change.
 */
#include "OrvaneCore/layouts/HiddenItemsContent.h"

#include "OrvaneCore/library/HiddenItemsStore.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "tests/support/core/LibraryStores.h"

#include <gtest/gtest.h>

using namespace orvane;
using Row = HiddenItemsContent::Row;
using Section = HiddenItemsContent::Section;
using T = PluginType;

namespace {

// One string serves as id and as key override, so the tests know the key under which the store
// will hold a plug-in. The designated initializers have to follow the order in which AudioPlugin
// declares its fields.
AudioPlugin plug(const QString& name, const QString& key, const QString& maker = "Acme", PluginType type = T::effect) {
    return AudioPlugin{.id = key, .name = name, .manufacturer = maker, .detectedType = type, .keyOverride = key};
}

// The separator appears only when a row has a detail, so a missing detail can be told from a
// present one in the comparisons.
QStringList titles(const QList<Row>& rows) {
    QStringList all;
    for (const Row& row : rows)
        all << row.title + (row.detail ? " | " + *row.detail : QString());
    return all;
}

class HiddenItemsContentTest : public ::testing::Test, protected orvane::testing::LibraryStores {
protected:
    // Reads the store at the time of the call; content built earlier does not follow later
    // changes.
    HiddenItemsContent content(const QList<AudioPlugin>& all) const { return HiddenItemsContent::make(all, hidden); }
};

} // namespace

TEST_F(HiddenItemsContentTest, AnEmptyStoreShowsNoSectionAndDisablesShowingAll) {
    const HiddenItemsContent shown = content({plug("A", "a"), plug("B", "b")});

    EXPECT_TRUE(shown.isEmpty);
    EXPECT_TRUE(shown.types.isEmpty() && shown.manufacturers.isEmpty() && shown.plugins.isEmpty() &&
                shown.uadProfile.isEmpty());
    EXPECT_EQ(shown.summary, QString::fromUtf8("0 plugin masqué sur 2"));
}

TEST_F(HiddenItemsContentTest, CountsAndSummaryAgreeInNumber) {
    // The two texts treat zero differently: the row says "0 plugins" in the plural, the summary "0
    // plugin masqué" in the singular.
    const struct {
        int count;
        QString row;
        QString summary;
    } cases[] = {
        {0, "0 plugins", QString::fromUtf8("0 plugin masqué sur 7")},
        {1, "1 plugin", QString::fromUtf8("1 plugin masqué sur 7")},
        {2, "2 plugins", QString::fromUtf8("2 plugins masqués sur 7")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HiddenItemsContent::countText(c.count), c.row);
        EXPECT_EQ(HiddenItemsContent::summaryText(c.count, 7), c.summary);
    }
}

TEST_F(HiddenItemsContentTest, TypesKeepTheirOrderAndMakersSortByNameWithCounts) {
    // Effect is hidden before instrument, but the rows are expected the other way round: types
    // keep an order of their own, whatever the order of hiding.
    hidden.setType(true, T::effect);
    hidden.setType(true, T::instrument);
    // Hidden in unsorted order to test the sorting, which ignores case and reads numbers by value.
    // "Gone" has no plug-in in the list and still keeps its row, with a count of 0.
    for (const char* name : {"Audio 10", "zeta", "Audio 2", "Gone"})
        hidden.setManufacturer(true, name);
    // The effective type counts: the override moves one effect to the instruments.
    AudioPlugin overridden = plug("Synth", "s", "Audio 2", T::effect);
    overridden.typeOverride = T::instrument;
    // Instruments are Synth, by its override, and Pad, which makes 2; effects are Delay, Echo and
    // Bus, which makes 3. Bus has the maker "audio 2" in lower case and is not counted under
    // "Audio 2", whose row shows 1 for Synth alone.
    const QList<AudioPlugin> all = {plug("Delay", "d", "Audio 10"), plug("Echo", "e", "Audio 10"), overridden,
                                    plug("Pad", "p", "zeta", T::instrument), plug("Bus", "b", "audio 2")};

    const HiddenItemsContent shown = content(all);

    EXPECT_EQ(titles(shown.types),
              QStringList({T(T::instrument).label() + " | 2 plugins", T(T::effect).label() + " | 3 plugins"}));
    // The id is a fixed word and not the label shown to the user.
    EXPECT_EQ(shown.types.first().id, "instrument");
    EXPECT_EQ(titles(shown.manufacturers),
              QStringList({"Audio 2 | 1 plugin", "Audio 10 | 2 plugins", "Gone | 0 plugins", "zeta | 1 plugin"}));
}

TEST_F(HiddenItemsContentTest, APluginHiddenUnderItsVisualKeyIsInstalled) {
    AudioPlugin pictured = plug("Pictured", "pk");
    // The plug-in can now be known under two keys, "pk" and "vk"; an entry stored under either one
    // counts as installed.
    pictured.visualKeyOverride = "vk";
    // Rows follow the stored entries and not the plug-ins, so one plug-in hidden under both keys
    // gives two rows with the same title. "old" belongs to no plug-in in the list and gets the
    // "non installé" detail.
    hidden.assignPlugins({{"pk", "Pictured — Acme"}, {"vk", "Pictured — Acme"}, {"old", "Old — Acme"}});
    hidden.assignUADProfilePlugins({{"pk", "Pictured — Acme"}, {"lost", "Lost — UA"}});

    const HiddenItemsContent shown = content({pictured});

    EXPECT_EQ(titles(shown.plugins),
              QStringList({QString::fromUtf8("Old — Acme | non installé"), QString::fromUtf8("Pictured — Acme"),
                           QString::fromUtf8("Pictured — Acme")}));
    EXPECT_EQ(titles(shown.uadProfile),
              QStringList({QString::fromUtf8("Lost — UA | non installé"), QString::fromUtf8("Pictured — Acme")}));
    EXPECT_TRUE(shown.types.isEmpty());
}

TEST_F(HiddenItemsContentTest, EachShowAgainRemovesOnlyItsOwnEntryAndSaves) {
    hidden.setType(true, T::mixer);
    hidden.setManufacturer(true, "Acme");
    // The same key goes into both plug-in lists, so that removing it from one shows whether the
    // other is left alone.
    hidden.assignPlugins({{"k", "K — Acme"}});
    hidden.assignUADProfilePlugins({{"k", "K — Acme"}});
    HiddenItemsContent shown = content({plug("K", "k")});

    HiddenItemsContent::showAgain(hidden, shown.types.first());
    HiddenItemsContent::showAgain(hidden, shown.manufacturers.first());
    HiddenItemsContent::showAgain(hidden, shown.plugins.first());

    EXPECT_TRUE(hidden.types().isEmpty());
    EXPECT_TRUE(hidden.manufacturers().isEmpty());
    EXPECT_TRUE(hidden.plugins().isEmpty());
    EXPECT_EQ(hidden.uadProfilePlugins().keys(), QStringList{"k"});
    // The fallback differs from an empty list, so reading an empty list shows that the removal was
    // written to the defaults and not just kept in memory.
    EXPECT_EQ(storeDefaults.array(HiddenItemsStore::typesKey, {QString("unset")}), QVariantList{});
    // The UAD profile entry is the one left, and it is enough to keep the content from being
    // empty.
    shown = content({plug("K", "k")});
    EXPECT_FALSE(shown.isEmpty);
    EXPECT_EQ(titles(shown.uadProfile), QStringList{QString::fromUtf8("K — Acme")});
}

TEST_F(HiddenItemsContentTest, AFamilyPartlyHiddenByHandDoesNotCount) {
    PluginLibrary library(collaborators());
    AudioPlugin mono = plug("Comp (m)", "cm");
    AudioPlugin stereo = plug("Comp (s)", "cs");
    // Both variants now belong to one family, which counts as hidden once each of them is hidden.
    // Hiding mono alone leaves the count at 0; hiding stereo too raises it to 1, while the total
    // stays at the 3 plug-ins set below.
    mono.familyKeyOverride = stereo.familyKeyOverride = "comp";
    library.setScannedPlugins({mono, stereo, plug("Solo", "solo")});

    hidden.setPlugin(true, mono);
    EXPECT_EQ(HiddenItemsContent::of(library, hidden).summary, QString::fromUtf8("0 plugin masqué sur 3"));
    hidden.setPlugin(true, stereo);
    EXPECT_EQ(HiddenItemsContent::of(library, hidden).summary, QString::fromUtf8("1 plugin masqué sur 3"));
    // This has to be Solo: hiding a Comp variant a second time would leave the count at 1.
    hidden.setPlugin(true, library.plugins().last());
    EXPECT_EQ(HiddenItemsContent::of(library, hidden).summary, QString::fromUtf8("2 plugins masqués sur 3"));
}
