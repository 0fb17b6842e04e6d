/*
 * Checks the French text produced from a report on how plugin formats were matched: the one-line
 * summary, the full text with its sections, and the line that describes one manufacturer alias.
 * The report is a plain aggregate, so each test sets the fields it needs and leaves the others at
 * zero or empty. The results are compared with literal text, so a change of wording, plural or
 * spacing in the report has to be made here too.
 */
#include "OrvaneCore/matching/FormatMatchReport.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

// The summary uses the length of a list and not its content, so a repeated filler is enough.
QStringList lines(int count, const QString& text = "x") {
    return QStringList(count, text);
}

TEST(FormatMatchReportTest, SummaryCountsAndAgreesEachWordWithItsNumber) {
    // The nine numbers all differ, so a count printed in the wrong place would show.
    FormatMatchReport full{.auCount = 200,
                           .externalCounts = {{PluginFormat::vst3, 120}, {PluginFormat::vst2, 30}},
                           .auWithVST3 = 80,
                           .auWithVST2 = 20,
                           .externalOnly = lines(15),
                           .doubtful = lines(3),
                           .manual = lines(2),
                           .aliases = QList<ManufacturerAlias>(4)};
    FormatMatchReport singular{
        .externalOnly = lines(1), .manual = lines(1), .splitCount = 1, .monoUnmatched = lines(1)};
    FormatMatchReport mono{.monoFamilies = lines(2), .monoUnmatched = lines(3)};
    // Zero and one take the singular, as French does: "0 plugin", "1 séparé", but "15 plugins".
    // Manual merges, aliases, splits and Mono variants are mentioned only when there is something
    // to count. For the Mono part either list is enough: singular has no attached variant, yet
    // prints 0 followed by "(1 seule)".
    const std::pair<FormatMatchReport, const char*> cases[] = {
        {FormatMatchReport(),
         "Formats : 0 VST3 et 0 VST2 ; 0 AU sur 0 a un VST3, 0 un VST2 ; 0 plugin VST3/VST2 seul, 0 cas douteux."},
        {full, "Formats : 120 VST3 et 30 VST2 ; 80 AU sur 200 ont un VST3, 20 un VST2 ; 15 plugins VST3/VST2 seuls, 3 "
               "cas douteux, 2 fusions manuelles, 4 alias de fabricant."},
        {singular, "Formats : 0 VST3 et 0 VST2 ; 0 AU sur 0 a un VST3, 0 un VST2 ; 1 plugin VST3/VST2 seul, 0 cas "
                   "douteux, 1 fusion manuelle, 1 séparé, 0 variante Mono VST2 rattachée (1 seule)."},
        {mono, "Formats : 0 VST3 et 0 VST2 ; 0 AU sur 0 a un VST3, 0 un VST2 ; 0 plugin VST3/VST2 seul, 0 cas douteux, "
               "2 variantes Mono VST2 rattachées (3 seules)."},
    };
    for (const auto& [report, summary] : cases)
        EXPECT_EQ(report.summary(), QString::fromUtf8(summary));
}

TEST(FormatMatchReportTest, TextOfAnEmptyReportHasSevenSummaryLinesAndNineEmptySections) {
    const QString text = FormatMatchReport().text();
    ASSERT_TRUE(text.endsWith('\n'));
    // The final line feed is cut off first; otherwise split would add an empty last element and
    // upset the size and the checks made from the end.
    const QStringList all = text.chopped(1).split('\n');
    EXPECT_EQ(all.mid(0, 7),
              QStringList({QString::fromUtf8("Résumé"), "  Audio Units (hors natifs) : 0",
                           "  Plugins VST3 : 0 ; VST2 : 0", "  AU avec un VST3 : 0 ; AU avec un VST2 : 0",
                           QString::fromUtf8("  Fusions : 0 (dont 0 manuelle) ; VST3/VST2 seuls : 0 ; cas douteux (non "
                                             "fusionnés) : 0 ; formats séparés à la main : 0"),
                           QString::fromUtf8("  Alias de fabricant : 0 ; fusions ajoutées par les 0.4.1 et 0.4.2 : 0 ; "
                                             "VST2 seuls sans fabricant connu : 0"),
                           QString::fromUtf8("  Variantes Mono VST2 « (m) » (UAD Mono) : 0 rattachée à sa carte (choix "
                                             "Stéréo / Mono) ; 0 non rattachée")}));
    // Seven summary lines and nine sections of three lines make 34. In the last section the title
    // stands just before its "(aucun)".
    EXPECT_EQ(all.size(), 7 + 9 * 3);
    EXPECT_EQ(all.count("  (aucun)"), 9);
    EXPECT_EQ(all.last(), "  (aucun)");
    EXPECT_EQ(all[all.size() - 2],
              "Plugins VST3 / VST2 seuls (nouvelles cartes, visuel par la capture via le DAW) (0)");
}

TEST(FormatMatchReportTest, NewerRuleMergesAreListedOnceInTheirOwnSectionAndRefusalsOnlyWhenThereAreSome) {
    // Both merges come from newRuleMerges but must land in different sections, so it is the
    // wording of the line that sorts them: m1 goes to the section of merges to verify, m2 to the
    // one whose title ends in "nom collé)".
    const FormatMatchReport report{
        .refusedAliases = {"Foo"},
        .newRuleMerges = {QString::fromUtf8("m1 — équivalence Waves et nom du fichier AU « x »"), "m2 — nom du bundle"},
    };
    const QString text = report.text();
    // The number in a title is the size of that section, and each item stands on its own line
    // after a bullet.
    EXPECT_TRUE(text.contains(QString::fromUtf8("Alias automatiques refusés (« Séparer… ») (1)\n  • Foo\n")));
    EXPECT_TRUE(text.contains(QString::fromUtf8("— à vérifier (1)\n  • m1 — équivalence Waves")));
    EXPECT_TRUE(text.contains(QString::fromUtf8("nom collé) (1)\n  • m2 — nom du bundle\n")));
    // Searches the whole text, so the line must not be repeated among the other merges.
    EXPECT_EQ(text.count("m1"), 1);
}

TEST(FormatMatchReportTest, AliasLineListsEightEvidenceNamesAtMost) {
    // One name more than the limit of eight: "i" is replaced by an ellipsis while the count still
    // says 9. With mid(0, 8) the limit is just reached, so all names appear and there is no
    // ellipsis.
    const QStringList nine{"a", "b", "c", "d", "e", "f", "g", "h", "i"};
    const std::pair<ManufacturerAlias, const char*> cases[] = {
        {{.from = "X", .to = "Y", .evidence = nine},
         "« X » = « Y » (automatique : 9 plugins du même nom — a, b, c, d, e, f, g, h…)"},
        {{.from = "X", .to = "Y", .evidence = nine.mid(0, 8)},
         "« X » = « Y » (automatique : 8 plugins du même nom — a, b, c, d, e, f, g, h)"},
        {{.from = "X", .to = "Y", .evidence = {"a"}}, "« X » = « Y » (automatique : 1 plugins du même nom — a)"},
        {{.from = "X", .to = "Y", .isManual = true, .evidence = {"a"}}, "« X » = « Y » (manuel)"},
    };
    // A manual alias shows "(manuel)" alone, even when its evidence is not empty.
    for (const auto& [alias, line] : cases)
        EXPECT_EQ(FormatMatchReport::aliasLine(alias), QString::fromUtf8(line));
}

} // namespace
