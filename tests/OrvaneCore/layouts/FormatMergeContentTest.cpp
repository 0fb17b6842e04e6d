/*
 * Exercises the merging of two cards that hold different formats of one plug-in: the candidate
 * list built around a source card, the search over it, the check of the selected card, the French
 * texts and the merge itself. Most tests hand a plain plug-in list to Candidates and pass the
 * result to make(), which returns a selection, an optional refusal and a canMerge flag. The last
 * test runs merge() on the fixture's library, links and journal, so it must load first and settle
 * before it reads toasts, journal entries or the rebuild count.
 */
#include "OrvaneCore/layouts/FormatMergeContent.h"

#include "tests/OrvaneCore/layouts/MaintenancePanelServices.h"
#include "tests/support/core/PluginFixture.h"

#include <gtest/gtest.h>

using namespace orvane;
using orvane::testing::PluginFixture;

namespace {

// Grouping a list of one plug-in gives one family, so first() has something to return.
PluginFamily card(const AudioPlugin& plugin) {
    return PluginFamily::group({plugin}).first();
}

// Keeps the order of the families, so comparing the result checks the sorting as well as the
// filtering.
QStringList names(const QList<PluginFamily>& families) {
    QStringList all;
    for (const PluginFamily& family : families)
        all << family.displayName();
    return all;
}

class FormatMergeContentTest : public ::testing::Test, protected orvane::testing::MaintenancePanelServices {};

} // namespace

TEST_F(FormatMergeContentTest, TheOtherCardsWithoutNativesAreCutAtFourHundred) {
    const AudioPlugin source = PluginFixture::au("Zed Plug", "Acme");
    AudioPlugin native = PluginFixture::au("Zed Native", "Apple");
    native.isNativeDAWPlugin = true;
    QList<AudioPlugin> plugins{source, native};
    // Added from 450 down to 1, so the input order cannot pass for sorting. 450 cards against a
    // limit of 400 leave Plug 1 to Plug 400, with numbers compared by value: in plain text order
    // Plug 400 would stand 336th, right after Plug 4 and Plug 40.
    for (int n = 450; n >= 1; --n)
        plugins << PluginFixture::au(QString("Plug %1").arg(n), "Acme");

    const FormatMergeContent::Candidates candidates(plugins, card(source));
    const QList<PluginFamily> shown = candidates.matching({});
    ASSERT_EQ(shown.size(), 400);
    EXPECT_EQ(shown.first().displayName(), "Plug 1");
    EXPECT_EQ(shown.last().displayName(), "Plug 400");
    // Both Zed names contain the term, so an empty result shows that neither the source card nor
    // the native plug-in is a candidate.
    EXPECT_TRUE(candidates.matching("zed").isEmpty());
}

TEST_F(FormatMergeContentTest, EveryTermMustBeInTheNameMakerOrFormats) {
    const AudioPlugin source = PluginFixture::au("Source", "Acme");
    const QList<AudioPlugin> plugins{source, PluginFixture::au("ÉQ Seven", "Acme"),
                                     PluginFixture::vst3("Tape Delay", "Fab Audio"),
                                     PluginFixture::vst2("Tape Echo", "Fab Audio")};
    const FormatMergeContent::Candidates candidates(plugins, card(source));
    // Terms are split at blanks, and different terms may be found in different fields: "vst3"
    // comes from the format and "fab" from the maker of Tape Delay. In the last row each term fits
    // some card but no card fits both. "eq" finding "ÉQ Seven" shows that case and accents are
    // ignored.
    const struct {
        QString query;
        QStringList shown;
    } cases[] = {
        {"", {"ÉQ Seven", "Tape Delay", "Tape Echo"}},
        {"  vst3   fab ", {"Tape Delay"}},
        {"eq", {"ÉQ Seven"}},
        {"FAB tape", {"Tape Delay", "Tape Echo"}},
        {"vst3 acme", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(names(candidates.matching(c.query)), c.shown) << c.query.toStdString();
}

TEST_F(FormatMergeContentTest, CardsSharingTheSourcesFirstLettersComeFirst) {
    const QList<AudioPlugin> others{PluginFixture::au("Alpha", "Acme"), PluginFixture::vst3("VoxTune Stereo", "Acme"),
                                    PluginFixture::au("Audio 10", "Acme"), PluginFixture::au("Audio 2", "Acme")};
    // Punctuation and case do not count in the comparison of first letters, so "Vox-Tune 2" pulls
    // "VoxTune Stereo" ahead of Alpha. The remaining cards follow by name, with Audio 2 before
    // Audio 10.
    const struct {
        QString source;
        QStringList order;
    } cases[] = {
        {"Vox-Tune 2", {"VoxTune Stereo", "Alpha", "Audio 2", "Audio 10"}},
        // No letter or digit: plain name order.
        {"++", {"Alpha", "Audio 2", "Audio 10", "VoxTune Stereo"}},
    };
    for (const auto& c : cases) {
        const AudioPlugin source = PluginFixture::vst2(c.source, "Acme");
        // The source is part of the plug-in list, as it would be in a library, and has to be
        // missing from the result.
        EXPECT_EQ(names(FormatMergeContent::Candidates(others + QList{source}, card(source)).matching({})), c.order);
    }
}

TEST_F(FormatMergeContentTest, OnlyAShownSelectionIsCheckedAndCanBeMerged) {
    const AudioPlugin source = PluginFixture::au("Tape", "Acme");
    const PluginFamily otherAU = card(PluginFixture::au("Other", "Acme"));
    const PluginFamily vst3 = card(PluginFixture::vst3("Tape Three", "Acme"));
    const FormatMergeContent::Candidates candidates({source, otherAU.variants.first(), vst3.variants.first()},
                                                    card(source));

    // An empty query shows both other cards, so the selected id is found. It is then refused
    // because source and selection each hold an Audio Unit; the selection stays set beside the
    // refusal.
    FormatMergeContent content = FormatMergeContent::make(candidates, card(source), {}, otherAU.id);
    EXPECT_EQ(content.selected, otherAU);
    EXPECT_EQ(content.refusal, "Fusion impossible : les deux cartes ont un Audio Unit : ce ne sont pas deux formats "
                               "du même plugin.");
    EXPECT_FALSE(content.canMerge);

    content = FormatMergeContent::make(candidates, card(source), {}, vst3.id);
    EXPECT_EQ(content.refusal, std::nullopt);
    EXPECT_TRUE(content.canMerge);
    // Hidden by the search: neither selected nor refused.
    content = FormatMergeContent::make(candidates, card(source), "three", otherAU.id);
    EXPECT_EQ(content.selected, std::nullopt);
    EXPECT_EQ(content.refusal, std::nullopt);
    EXPECT_FALSE(content.canMerge);
    // With nothing selected there is nothing to refuse, yet merging stays disabled: canMerge needs
    // a selection as well as the absence of a refusal.
    EXPECT_FALSE(FormatMergeContent::make(candidates, card(source), {}, std::nullopt).canMerge);
}

TEST_F(FormatMergeContentTest, TheTextsNameTheSourceAndItsFormats) {
    AudioPlugin audioUnit = PluginFixture::au("Tape", "Acme");
    AudioPlugin vst2 = PluginFixture::vst2("Tape", "Acme");
    // The shared override puts both formats into one family; the size check confirms this before
    // the texts are compared.
    audioUnit.familyKeyOverride = vst2.familyKeyOverride = "tape";
    // VST2 is passed first while the texts below expect AU first, so the labels follow an order of
    // formats and not the order of the input.
    const PluginFamily source = PluginFamily::group({vst2, audioUnit}).first();
    ASSERT_EQ(source.variants.size(), 2);
    EXPECT_EQ(FormatMergeContent::title(source), "Fusionner « Tape » avec…");
    EXPECT_EQ(FormatMergeContent::help(source),
              "« Tape » (Acme, AU, VST2) : choisissez la carte du même plugin dans un autre format. La carte sans "
              "Audio Unit rejoint l'autre ; la correction est gardée après un rafraîchissement.");
    EXPECT_EQ(FormatMergeContent::formatLabels(source, " · "), "AU · VST2");
}

TEST_F(FormatMergeContentTest, AMergeLogsToastsAndRebuildsOnceWhileARefusalOnlyToasts) {
    const AudioPlugin audioUnit = PluginFixture::au("QZ Delay", "Acme");
    const AudioPlugin vst3 = PluginFixture::vst3("Tape Delay", "Acme");
    const AudioPlugin otherAU = PluginFixture::au("Other", "Acme");
    // load() runs its own rebuild, then resets the counter and clears the log, so what is counted
    // below comes from merge() alone.
    load({audioUnit, otherAU}, {vst3});
    ASSERT_EQ(PluginFamily::group(library.plugins()).size(), 3);

    EXPECT_FALSE(FormatMergeContent::merge(links, journal, library, card(audioUnit), card(otherAU)));
    // Gives a rebuild or toast time to arrive. Without it the zero count below could just mean
    // that the work had not run yet.
    settle();
    EXPECT_TRUE(journal.entries().empty());
    EXPECT_EQ(rebuilds, 0);
    // The toast carries the same sentence as the refusal from make(), without its closing full
    // stop.
    const QString refusal =
        "Fusion impossible : les deux cartes ont un Audio Unit : ce ne sont pas deux formats du même plugin";
    EXPECT_EQ(shownToasts, (QList<std::pair<ToastStyle, QString>>{{ToastStyle::error, refusal}}));
    // Emptied so that the second comparison sees the success toast alone.
    shownToasts.clear();

    // The VST3 card has no Audio Unit, so it can join the Audio Unit card although the names
    // differ. Three cards become two.
    EXPECT_TRUE(FormatMergeContent::merge(links, journal, library, card(vst3), card(audioUnit)));
    settle();
    const QString sentence = "« Tape Delay » (VST3) fusionné avec « QZ Delay ».";
    // journalMessages() puts the entry's level before its text, hence the leading "success".
    EXPECT_EQ(journalMessages(), QStringList{"success " + sentence});
    EXPECT_EQ(shownToasts, (QList<std::pair<ToastStyle, QString>>{{ToastStyle::success, sentence}}));
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(PluginFamily::group(library.plugins()).size(), 2);
}
