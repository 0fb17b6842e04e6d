/*
 * Exercises the declaration that two manufacturer names mean the same maker: the list of other
 * names, the search, the check of a selection and the alias action. The first tests work on a
 * fixed plug-in list. The last one loads the fixture's library and runs alias(), which on success
 * writes a journal entry, shows a toast and starts a rebuild that brings the two makers' plug-ins
 * onto one card.
 */
#include "OrvaneCore/layouts/ManufacturerAliasContent.h"

#include "tests/OrvaneCore/layouts/MaintenancePanelServices.h"
#include "tests/support/core/PluginFixture.h"

#include <gtest/gtest.h>

using namespace orvane;
using orvane::testing::PluginFixture;

namespace {

// This name is offered as a candidate but refused when selected, because it gathers plug-ins of
// different makers.
const QString unknownMaker = "VST2 (fabricant inconnu)";

// "Acme" and "acme" differ in case alone: both are names in the list, but the check takes them for
// one maker. Studio 10 comes before Studio 2 to test sorting by number. Native Maker has nothing
// but a native plug-in and so is not offered.
QList<AudioPlugin> makers() {
    AudioPlugin native = PluginFixture::au("Channel EQ", "Native Maker");
    native.isNativeDAWPlugin = true;
    return {PluginFixture::au("Echo", "Acme"),          PluginFixture::vst3("Echo", "acme"),
            PluginFixture::vst3("Gate", "Bolt"),        native,
            PluginFixture::vst2("Pad", "Studio 10"),    PluginFixture::vst3("Pad", "Studio 2"),
            PluginFixture::vst2("Lonely", unknownMaker)};
}

class ManufacturerAliasContentTest : public ::testing::Test, protected orvane::testing::MaintenancePanelServices {};

} // namespace

TEST_F(ManufacturerAliasContentTest, TheOtherNamesAreSortedAndSearchedWhole) {
    const ManufacturerAliasContent::Candidates candidates(makers(), "Acme");
    // The query is searched as one piece, blanks included and case ignored: "studio 1" finds
    // Studio 10 but not Studio 2, and "bolt studio" finds nothing although each word fits a name.
    const struct {
        QString query;
        QStringList shown;
    } cases[] = {
        {"", {"acme", "Bolt", "Studio 2", "Studio 10", unknownMaker}},
        {"STUDIO", {"Studio 2", "Studio 10"}},
        {"studio 1", {"Studio 10"}},
        {"bolt studio", {}},
        {"fabricant", {unknownMaker}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(candidates.matching(c.query), c.shown) << c.query.toStdString();

    // Only plug-ins that are Audio Units and not native mark their maker.
    for (const auto& [maker, marked] :
         {std::pair{"Acme", true}, {"acme", false}, {"Bolt", false}, {"Native Maker", false}})
        EXPECT_EQ(candidates.hasAudioUnits(maker), marked) << maker;
}

TEST_F(ManufacturerAliasContentTest, TheSelectionIsCheckedEvenWhenTheSearchHidesIt) {
    const ManufacturerAliasContent::Candidates candidates(makers(), "Acme");
    // The query does not affect the check: "studio" hides Bolt, which can still be confirmed, and
    // hides acme, which is still refused. Without a selection there is no refusal, but confirming
    // stays disabled.
    const struct {
        QString query;
        std::optional<QString> selection;
        std::optional<QString> refusal;
        bool canConfirm;
    } cases[] = {
        {"", std::nullopt, std::nullopt, false},
        {"", "acme", "Impossible : c'est le même fabricant.", false},
        {"", unknownMaker, "Impossible : « VST2 (fabricant inconnu) » regroupe des plugins de fabricants différents.",
         false},
        {"", "Bolt", std::nullopt, true},
        {"studio", "Bolt", std::nullopt, true},
        {"studio", "acme", "Impossible : c'est le même fabricant.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selection.value_or("-").toStdString() + " / " + c.query.toStdString());
        const ManufacturerAliasContent content =
            ManufacturerAliasContent::make(candidates, "Acme", c.query, c.selection);
        EXPECT_EQ(content.refusal, c.refusal);
        EXPECT_EQ(content.canConfirm, c.canConfirm);
    }
    EXPECT_EQ(ManufacturerAliasContent::title("Acme"), "« Acme » : même fabricant que…");
}

TEST_F(ManufacturerAliasContentTest, AnAliasLogsBeforeTheRebuildsLinesWhileARefusalOnlyToasts) {
    // Both plug-ins are called Echo and differ in maker and format, so once the makers count as
    // the same they can share a card.
    load({PluginFixture::au("Echo", "Corvalis")}, {PluginFixture::vst3("Echo", "TaldrimAudio")});
    const ManufacturerAliasContent::Candidates candidates(library.plugins(), "TaldrimAudio");

    // The target differs from the source in case alone, so it is refused as the same maker: one
    // error toast, no journal entry and no rebuild.
    EXPECT_FALSE(ManufacturerAliasContent::alias(links, journal, library, candidates, "TaldrimAudio", "taldrimaudio"));
    settle();
    EXPECT_TRUE(journal.entries().empty());
    EXPECT_EQ(rebuilds, 0);
    EXPECT_EQ(shownToasts,
              (QList<std::pair<ToastStyle, QString>>{{ToastStyle::error, "Impossible : c'est le même fabricant"}}));
    shownToasts.clear();

    EXPECT_TRUE(ManufacturerAliasContent::alias(links, journal, library, candidates, "TaldrimAudio", "Corvalis"));
    settle();
    const QString sentence = "« TaldrimAudio » = « Corvalis » : même fabricant (plugins VST3/VST2 de « TaldrimAudio » "
                             "rangés sous « Corvalis »).";
    const QStringList lines = journalMessages();
    // The rebuild adds lines of its own, so there must be more than one. The assertion also keeps
    // first() from running on an empty list.
    ASSERT_GT(lines.size(), 1);
    // The alias is logged before the rebuild starts, so its sentence comes first; the count below
    // shows that it is written just once.
    EXPECT_EQ(lines.first(), "success " + sentence);
    EXPECT_EQ(lines.count("success " + sentence), 1);
    EXPECT_EQ(shownToasts, (QList<std::pair<ToastStyle, QString>>{{ToastStyle::success, sentence}}));
    EXPECT_EQ(rebuilds, 1);
    // The Audio Unit and the VST3 of Echo now form a single card.
    EXPECT_EQ(PluginFamily::group(library.plugins()).size(), 1);
}
