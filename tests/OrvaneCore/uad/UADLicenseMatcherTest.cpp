/*
 * Pins down how a plug-in's name is tied to one line of a licence profile. An explicit table is
 * tried first; otherwise signatures are scored and the choice falls among the licences close to
 * the best score, with one in use preferred. scoreOf() looks at the bare score of a single pair,
 * while matchOf() takes the whole path through index() and match(). The last test guards
 * candidates(), which may leave out only licences that have no score.
 */
#include "OrvaneCore/uad/UADLicenseMatcher.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

using Verdict = UADLicenseMatcher::Verdict;
using Match = UADLicenseMatcher::Match;

const UADLicense preamp{"Neve 1073 Preamp", "Not Authorized"};
const UADLicense eq{"Neve 1073 EQ", "Demo Running"};
const UADLicense collection{"Neve 1073 Preamp & EQ Collection", "Authorized"};
const UADLicense neve1084{"Neve 1084", "Authorized"};

std::optional<double> scoreOf(const char* plugin, const UADLicense& license) {
    return UADLicenseMatcher::score(UADLicenseMatcher::signature(QString(plugin)),
                                    UADLicenseMatcher::signature(license.name));
}

UADLicenseMatcher::Result matchOf(const char* plugin, const QList<UADLicense>& licenses) {
    return UADLicenseMatcher::match(QString(plugin), UADLicenseMatcher::index(licenses));
}

class UADLicenseMatcherTest : public ::testing::Test {
protected:
    const QList<UADLicense> neve = {preamp, eq, collection, neve1084};
};

TEST_F(UADLicenseMatcherTest, ScoresToTheLastBit) {
    // The figures fit 3.0 for a shared model, 1.0 for a shared brand word, 0.25 for a shared
    // generic word and 0.15 off for each generic word found on one side alone. "UAD Neve 1073"
    // against the collection: 4.0 - 3 × 0.15 = 3.55. Sharing the brand but not the model, as with
    // Neve 1084, gives no score at all.
    const struct {
        const char* plugin;
        UADLicense license;
        std::optional<double> score;
    } cases[] = {
        {"UAD Neve 1073", preamp, 3.85},         {"UAD Neve 1073", eq, 3.85},
        {"UAD Neve 1073", collection, 3.55},     {"UAD Neve 1073", neve1084, std::nullopt},
        {"UAD Neve 1073 Preamp", preamp, 4.25},  {"UAD Neve 1073 Preamp", collection, 3.95},
        {"UAD Neve 1073 Preamp", eq, 3.7},       {"UAD Lexicon 224", preamp, std::nullopt},
        {"UAD & the", collection, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scoreOf(c.plugin, c.license), c.score) << c.plugin << " / " << c.license.name.toStdString();

    // A near model (610a against 610) can score below zero and still be a score, distinct from no
    // match. Seventeen digits identify a double exactly, so even a changed order of additions
    // could show.
    const auto tube = scoreOf("UAD 610-A", {"Universal Audio 610 Tube Preamp and EQ Collection", "Authorized"});
    ASSERT_TRUE(tube);
    EXPECT_EQ(QString::number(*tube, 'g', 17), "-0.050000000000000044");
}

TEST_F(UADLicenseMatcherTest, PrefersALicenceInUseWithinTheWindowAndListsTwoAlternatives) {
    // eq and preamp tie at 3.85, and a running demo counts as in use, so eq wins over the
    // unauthorised licence listed before it.
    EXPECT_EQ(matchOf("UAD Neve 1073", neve),
              (UADLicenseMatcher::Result{
                  Verdict::authorized, eq, false, {{preamp, 3.85, false}, {collection, 3.55, false}}}));
    // Here the authorised collection lies 0.30 below the best, outside the window of 0.1, so the
    // better name wins despite its status.
    EXPECT_EQ(matchOf("UAD Neve 1073 Preamp", neve),
              (UADLicenseMatcher::Result{
                  Verdict::notAuthorized, preamp, false, {{collection, 3.95, false}, {eq, 3.7, false}}}));
    EXPECT_EQ(matchOf("UAD Lexicon 224", neve), UADLicenseMatcher::Result{});
    EXPECT_EQ(matchOf("UAD & the", neve), UADLicenseMatcher::Result{});
    EXPECT_EQ(matchOf("UAD Neve 1073", {}), UADLicenseMatcher::Result{});
}

TEST_F(UADLicenseMatcherTest, TheWindowIncludesAScoreExactlyOneTenthBelowTheBest) {
    // 3.85 + (-0.1) and 3.0 + 1.0 - 0.1 - 0.15 are both 3.75 exactly.
    const UADLicense best{"Neve 1073 EQ", "Not Authorized"};
    const UADLicense mk2{"Neve 1073 Mk2 EQ", "Authorized"};
    const auto top = scoreOf("UAD Neve 1073", best);
    const auto near = scoreOf("UAD Neve 1073", mk2);
    ASSERT_TRUE(near && top);
    // Fixes the premise bit for bit: a change in the weights stops the test here instead of
    // letting it check another case.
    ASSERT_EQ(*near, *top + (-0.1));
    EXPECT_EQ(matchOf("UAD Neve 1073", {best, mk2}).license, mk2);
}

TEST_F(UADLicenseMatcherTest, IdenticalLinesAreNeverEachOthersAlternative) {
    const auto result = matchOf("UAD Neve 1073", {eq, eq, preamp});
    EXPECT_EQ(result.license, eq);
    EXPECT_EQ(result.alternatives, (QList<Match>{{preamp, 3.85, false}}));
}

TEST_F(UADLicenseMatcherTest, TheExplicitTableTakesTheLongestRowWithTheSameMarkers) {
    const UADLicense bus{"SSL 4000 G Bus Compressor Collection", "Authorized"};
    const UADLicense legacy{"SSL 4000 G Legacy Bus Compressor", "Not Authorized"};
    // This name also contains "SSL G Bus Compressor"; length and the "legacy" marker decide for
    // the other row. The wrong licence comes first in both lists, so position cannot be what
    // decides.
    EXPECT_EQ(matchOf("UAD SSL G Bus Compressor Legacy", {bus, legacy}),
              (UADLicenseMatcher::Result{Verdict::notAuthorized, legacy, true, {}}));
    EXPECT_EQ(matchOf("UAD SSL G Bus Compressor", {legacy, bus}),
              (UADLicenseMatcher::Result{Verdict::authorized, bus, true, {}}));
    // The row's licence is matched by its key, however the profile writes it.
    const UADLicense teletronix{"TELETRONIX LA2A Leveler Collection", "Demo Active"};
    EXPECT_EQ(matchOf("Teletronix LA-2 (m)", {teletronix}),
              (UADLicenseMatcher::Result{Verdict::authorized, teletronix, true, {}}));
}

TEST_F(UADLicenseMatcherTest, ARowWhoseLicenceIsMissingFallsThroughToScoring) {
    const UADLicense pultec{"Pultec Passive EQ Collection", "Authorized"};
    const UADLicense eqp{"Pultec EQP-1A", "Not Authorized"};
    // The table's row for this name points to the collection, which this profile lacks, so the
    // licence is found by its score and isExplicit stays false.
    const auto scored = matchOf("UAD Pultec EQP-1A", {eqp});
    EXPECT_EQ(scored.verdict, Verdict::notAuthorized);
    EXPECT_EQ(scored.license, eqp);
    EXPECT_FALSE(scored.isExplicit);
    EXPECT_TRUE(matchOf("UAD Pultec EQP-1A", {pultec}).isExplicit);
    // The marker keeps the row away and the collection cannot score against it either.
    EXPECT_EQ(matchOf("UAD Pultec EQP-1A Legacy", {pultec}), UADLicenseMatcher::Result{});
}

} // namespace

namespace {

// Names of brands, model numbers with and without hyphens, letters, generic words and markers,
// so that merges, near models and every set meet.
QString randomName(quint32& state) {
    // A fixed generator advanced through the caller's state makes the names the same on every run,
    // so a failure can be repeated. Unsigned overflow wraps by definition, and the shift drops the
    // lowest bits, whose period is short in such generators.
    const auto next = [&state](int bound) {
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % quint32(bound));
    };
    static const QStringList words = {
        "Neve",   "Pultec", "EQP",  "1A",         "EQP-1A",     "1176",   "1176LN",   "LA",   "2A",   "LA-2A",
        "610",    "610-A",  "G670", "670",        "Mk2",        "MkII",   "E",        "G",    "Tape", "Echo",
        "Ta",     "Pe",     "Bus",  "Compressor", "Collection", "Legacy", "Preamp",   "EQ",   "SSL",  "4000",
        "Studer", "A800",   "A",    "2",          "Plate",      "140",    "Neve1073", "1073", "1084"};
    QStringList parts;
    const int count = 1 + next(5);
    for (int i = 0; i < count; ++i)
        parts << words[next(words.size())];
    return parts.join(u' ');
}

TEST(UADLicenseMatcherCandidatesTest, ALicenceLeftOutOfTheCandidatesNeverScores) {
    // Sharing only a join of the licence's neighbours, or of the plug-in's.
    for (const auto& [plugin, licence] : {std::pair{"UAD Neve1073", "Neve 1073"}, {"Pultec EQP 1A", "Pultec EQP1A"}}) {
        const auto index = UADLicenseMatcher::index({{licence, "Authorized"}});
        EXPECT_TRUE(UADLicenseMatcher::candidates(UADLicenseMatcher::signature(QString(plugin)), index)[0]) << plugin;
        EXPECT_TRUE(UADLicenseMatcher::match(QString(plugin), index).license) << plugin;
    }
    quint32 state = 7;
    QList<UADLicense> licenses;
    for (int i = 0; i < 150; ++i)
        licenses << UADLicense{randomName(state), "Authorized"};
    // Signatures stand in the order of the licences, so one i addresses the licence, its signature
    // and its candidate flag.
    const UADLicenseMatcher::Index index = UADLicenseMatcher::index(licenses);
    int scored = 0;
    for (int n = 0; n < 400; ++n) {
        const QString name = randomName(state);
        const auto plugin = UADLicenseMatcher::signature(name);
        const QList<bool> candidate = UADLicenseMatcher::candidates(plugin, index);
        for (qsizetype i = 0; i < licenses.size(); ++i) {
            const auto score = UADLicenseMatcher::score(plugin, index.signatures[i]);
            scored += score ? 1 : 0;
            // The rule runs one way: a candidate without a score does no harm, whereas a score
            // without candidacy would be a licence lost. Scoring all 60,000 pairs, filtered out or
            // not, is what makes such a loss visible.
            EXPECT_TRUE(candidate[i] || !score) << name.toStdString() << " / " << licenses[i].name.toStdString();
        }
    }
    // The corpus does reach scores, so the property is not empty.
    EXPECT_GT(scored, 1000);
}

} // namespace
