/*
 * Checks the merge report's HTML against literal text, using results filled in by hand instead of
 * a real merge. conflict() supplies conflicts that differ in key, kind and pixel ratio, while the
 * fixed time now makes dates and file names predictable. The first two tests examine the page and
 * a single card as strings; the last one writes reports to disk to check their names. The fixture
 * matters for its paths: the support folder lies in "data" below the home folder, which the page
 * shortens to ~/data.
 */
#include "OrvaneCore/visuals/VisualMergeEngine.h"
#include "tests/OrvaneCore/visuals/VisualMergeFixture.h"

#include <gtest/gtest.h>

using namespace orvane;
using Engine = VisualMergeEngine;

namespace {

// 09:05 UTC, shown in Paris time.
const QDateTime now(QDate(2025, 3, 14), QTime(9, 5, 7), Qt::UTC);

// The set-aside picture is dated 86400 seconds, one day, before the kept one: 13/03 against 14/03
// on the card. The fractions are deliberate inputs for formatting: width 800.7 is shown as 800 and
// difference 3.25 as 3.2 %. Without a ratio the card says that the sizes differ.
Engine::Conflict conflict(const QString& key, Engine::Kind kind, std::optional<double> ratio = std::nullopt) {
    return {.key = key,
            .kind = kind,
            .keptApp = "AbletonOrvane",
            .keptDate = double(now.toSecsSinceEpoch()),
            .keptSize = QSizeF(800.7, 500),
            .setAsideApp = "LogicOrvane",
            .setAsideDate = double(now.toSecsSinceEpoch()) - 86400,
            .setAsideSize = QSizeF(640, 480),
            .setAsidePath = "Conflits-fusion/LogicOrvane/" + Engine::escapeHTML(key) + " (2).png",
            .pixelRatio = ratio,
            .meanDifference = 3.25};
}

class VisualMergeReportTest : public ::testing::Test, protected orvane::testing::VisualMergeFixture {};

TEST_F(VisualMergeReportTest, APageWithoutConflictsKeepsEveryEditionRow) {
    Engine::Result result;
    // The page lists AbletonOrvane first although it is given second here, and the total row adds
    // both: 12 + 3 = 15. The identical pictures are not part of that sum.
    result.kept = {{"LogicOrvane", 12}, {"AbletonOrvane", 3}};
    result.identical = 4;
    // The angle brackets must reach the page as &lt; and &gt;, or a failure message could break
    // the markup.
    result.failures = {"LogicOrvane / ^A.png : <refusé>"};
    // AbletonOrvane brings nothing but zeros and must still get its row. The three numbers of a
    // summary fill the columns in the order given.
    const QString page =
        Engine::reportHTML({{"AbletonOrvane", 0, 0, 0}, {"LogicOrvane", 15, 2, 5}}, {}, result, "LogicOrvane", now);
    // 09:05 UTC reads 10:05 because Paris is one hour ahead in mid-March, before summer time
    // starts.
    EXPECT_TRUE(page.startsWith("<!DOCTYPE html><html lang=\"fr\"><meta charset=\"utf-8\"><title>Fusion des "
                                "visuels — 14/03/2025 10:05</title>"));
    EXPECT_TRUE(page.contains("<div class=sub>14/03/2025 10:05, depuis LogicOrvane. Dossier commun : "
                              "~/data/OrvaneShared/. Les dossiers des apps n'ont pas été modifiés ; rien n'a été "
                              "supprimé.</div>"));
    EXPECT_TRUE(page.contains("<tr><td>AbletonOrvane</td><td class=n>0</td><td class=n>0</td><td class=n>0</td></tr>"
                              "<tr><td>LogicOrvane</td><td class=n>15</td><td class=n>2</td><td class=n>5</td></tr>"));
    EXPECT_TRUE(page.contains("<table><tr><td>Gardés d'AbletonOrvane</td><td class=n>3</td></tr><tr><td>Gardés de "
                              "LogicOrvane</td><td class=n>12</td></tr>"));
    EXPECT_TRUE(page.contains("<tr><td>Identiques (moins de 1 % de pixels différents, même taille) : un seul "
                              "gardé</td><td class=n>4</td></tr>"));
    EXPECT_TRUE(page.contains("<tr><th>Visuels de cette fusion dans le dossier commun</th><th class=n>15</th></tr>"
                              "</table><h2>Échecs (1)</h2><ul><li>LogicOrvane / ^A.png : &lt;refusé&gt;</li></ul>"
                              "<h2>Vrais conflits (0)</h2><p>Aucun.</p></main></html>"));
    // Without minor conflicts the collapsible section is left out altogether, whereas the section
    // for real conflicts stays with a count of 0.
    EXPECT_FALSE(page.contains("<details>"));
}

TEST_F(VisualMergeReportTest, RealConflictsComeFirstByNameAndMinorOnesFollowCollapsed) {
    Engine::Result result;
    // Both kinds are mixed and out of order, so the page has to group and sort them itself.
    result.conflicts = {conflict("m1", Engine::Kind::minor, 0.025), conflict("r1", Engine::Kind::real),
                        conflict("m2", Engine::Kind::minor, 0.5), conflict("FooBar", Engine::Kind::real),
                        conflict("m3", Engine::Kind::minor)};
    // Sorting goes by these names, not by the keys, and ignores case: a, b, C. A plain character
    // comparison would put C first. The markup in Alpha's name checks escaping in headings.
    const Engine::Names names = {{"r1", "zeta"}, {"FooBar", "Alpha & <Beta>"}, {"m1", "b"}, {"m2", "C"}, {"m3", "a"}};
    const QString page = Engine::reportHTML({}, names, result, "LogicOrvane", now);

    // The position of this block divides the page: real conflicts must come before it and minor
    // ones after it.
    const qsizetype details = page.indexOf("<details><summary><h2 style=\"display:inline\">Même écran, variantes "
                                           "mineures (3)</h2></summary>");
    ASSERT_GT(details, 0);
    // Numbering runs on across the two groups, so the first minor conflict is number 3.
    const QStringList headings = {"<h3>1. Alpha &amp; &lt;Beta&gt;</h3>", "<h3>2. zeta</h3>", "<h3>3. a</h3>",
                                  "<h3>4. b</h3>", "<h3>5. C</h3>"};
    qsizetype previous = page.indexOf("<h2>Vrais conflits (2)</h2>");
    ASSERT_GT(previous, 0);
    for (const QString& heading : headings) {
        const qsizetype at = page.indexOf(heading);
        EXPECT_GT(at, previous) << heading.toStdString();
        // Both sides must agree: for Alpha and zeta each is false, since they stand before the
        // block, and for a, b and C each is true.
        EXPECT_EQ(at > details, !heading.contains(" zeta") && !heading.contains("Alpha")) << heading.toStdString();
        previous = at;
    }
    EXPECT_TRUE(page.endsWith("</details></main></html>"));

    // The card of a key with capitals, sizes that differ.
    EXPECT_EQ(Engine::conflictCard(conflict("FooBar", Engine::Kind::real), 1, names).toStdString(),
              "<div class=c><h3>1. Alpha &amp; &lt;Beta&gt;</h3><div class=meta>FooBar · tailles différentes · écart "
              "visuel global 3.2 %</div><div class=pair><div class=\"side win\"><div class=lab><b>AbletonOrvane</b> "
              "<span class=\"tag keep\">gardé</span><br>14/03/2025 10:05 · 800×500</div><a "
              "href=\"Thumbnails/%5EFoo%5EBar.png\"><img loading=lazy src=\"Thumbnails/%5EFoo%5EBar.png\"></a></div>"
              "<div class=\"side\"><div class=lab><b>LogicOrvane</b> <span class=\"tag move\">→ "
              "Conflits-fusion/LogicOrvane/FooBar (2).png</span><br>13/03/2025 10:05 · 640×480</div><a "
              "href=\"Conflits-fusion/LogicOrvane/FooBar%20(2).png\"><img loading=lazy "
              "src=\"Conflits-fusion/LogicOrvane/FooBar%20(2).png\"></a></div></div></div>");
    // A ratio of 0.025 is printed as 2.5 %, and its presence makes the card say that the sizes are
    // equal.
    EXPECT_TRUE(page.contains("<div class=meta>m1 · même taille, 2.5 % de pixels différents · écart visuel global "
                              "3.2 %</div>"));
}

TEST_F(VisualMergeReportTest, TwoReportsInOneSecondGetTwoFiles) {
    // The fixture creates the support folder but not the shared one inside it, and no merge has
    // run here to make it.
    QDir().mkpath(shared());
    Engine::Result result;
    const QString first = Engine::writeReport({}, {}, result, "LogicOrvane", now);
    // Changing one count lets the checks below tell which report ended up in which file.
    result.identical = 1;
    const QString second = Engine::writeReport({}, {}, result, "LogicOrvane", now);
    // The time in the name is local as well: 10:05:07 gives 100507. The second report of that
    // second gets " (2)" added.
    EXPECT_EQ(first, shared() + "Rapport-fusion-visuels-2025-03-14-100507.html");
    EXPECT_EQ(second, shared() + "Rapport-fusion-visuels-2025-03-14-100507 (2).html");
    // Read after the second report was written, which shows that the first was not overwritten.
    EXPECT_TRUE(contents(first).contains("un seul gardé</td><td class=n>0</td>"));
    EXPECT_TRUE(contents(second).contains("un seul gardé</td><td class=n>1</td>"));
}

} // namespace
