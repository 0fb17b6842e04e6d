/*
 * Checks how the store turns plug-ins and licences into entries, called directly with neither a
 * file nor a worker. It covers which plug-ins count as UAD, how a verdict and a stored correction
 * decide the visibility, and how a mono card finds and follows its stereo card. Corrections are
 * set in the store before the classification that has to take them into account. only() classifies
 * a plug-in by itself, so a mono card passed to it has no stereo card; linked cards go to
 * entries() in one list.
 */
#include "OrvaneCore/uad/UADAuthorizationStore.h"
#include "tests/support/core/LibraryServices.h"

#include <gtest/gtest.h>

using namespace orvane;
using Verdict = UADLicenseMatcher::Verdict;

namespace {

AudioPlugin plugin(const QString& key, const QString& name, const QString& manufacturer = "Universal Audio",
                   PluginFormat format = PluginFormat::au) {
    return AudioPlugin{.id = key, .name = name, .manufacturer = manufacturer, .format = format, .keyOverride = key};
}

// Some tests compare a result with licenses[0], so the refused Neve 1073 Preamp has to stay first.
const QList<UADLicense> licenses = {
    {"Neve 1073 Preamp", "Not Authorized"},
    {"Pultec Passive EQ Collection", "Authorized"},
    {"Neve 1084", "Authorized"},
};

class UADAuthorizationStoreClassificationTest : public ::testing::Test, protected orvane::testing::LibraryServices {
protected:
    // first() needs at least one entry, so callers pass a plug-in that counts as UAD.
    UADAuthorizationStore::Entry only(const AudioPlugin& p) { return uad.entries({p}, licenses).first(); }
};

TEST_F(UADAuthorizationStoreClassificationTest, TellsUniversalAudioManufacturers) {
    // Case is ignored, but the short names count as whole words only: "uad2 plug-ins" passes,
    // while "Squad Audio" merely contains the letters and "UADsp" merely begins with them.
    const std::pair<const char*, bool> cases[] = {
        {"Universal Audio, Inc.", true},
        {"UAD", true},
        {"UADx", true},
        {"uad2 plug-ins", true},
        {"www.uaudio.com", true},
        {"Squad Audio", false},
        {"Universal-Audio", false},
        {"UADsp", false},
        {"", false},
    };
    for (const auto& [manufacturer, expected] : cases)
        EXPECT_EQ(UADAuthorizationStore::isUADManufacturer(QString(manufacturer)), expected) << manufacturer;

    AudioPlugin native = plugin("native", "Channel EQ");
    // Its manufacturer is the default Universal Audio, so this flag alone keeps it out of the
    // list.
    native.isNativeDAWPlugin = true;
    const QList<AudioPlugin> found =
        UADAuthorizationStore::uadPlugins({plugin("b", "Pultec 10"), plugin("x", "Other", "Squad Audio"), native,
                                           plugin("a", "pultec 9"), plugin("c", "Pultec 10", "UADx")});
    QStringList keys;
    for (const AudioPlugin& p : found)
        keys << p.componentKey();
    // Sorted by name without regard to case and with digits read as numbers: "pultec 9" comes
    // before "Pultec 10", which a plain text comparison would reverse.
    EXPECT_EQ(keys, (QStringList{"a", "b", "c"}));
}

TEST_F(UADAuthorizationStoreClassificationTest, AUADxPlugInKeepsAnAuthorisationOrIsLeftToVerify) {
    const auto authorised = only(plugin("x1", "Pultec EQP-1A", "UADx"));
    EXPECT_EQ(authorised.result.verdict, Verdict::authorized);
    // Here the name says UADx, not the manufacturer. The refused UAD-2 licence is found and kept
    // in the result, but the card stays visible because a native licence may exist.
    const auto byName = only(plugin("x2", "UADx Neve 1073 Preamp", "Universal Audio"));
    EXPECT_EQ(byName.result.verdict, Verdict::nativeUnverified);
    EXPECT_EQ(byName.result.license, licenses[0]);
    EXPECT_TRUE(byName.visible);
    const auto unmatched = only(plugin("x3", "Lexicon 224", "uadx"));
    EXPECT_EQ(unmatched.result.verdict, Verdict::nativeUnverified);
    EXPECT_TRUE(unmatched.visible);
    EXPECT_EQ(unmatched.logDescription(),
              "Lexicon 224 → aucune licence UAD-2 → affiché (UADx à vérifier : licence native possible)");
}

TEST_F(UADAuthorizationStoreClassificationTest, AStoredCorrectionDecidesTheVisibility) {
    // The correction contradicts the verdict on purpose: the visibility follows it, the verdict
    // stays as the profile gives it.
    uad.setCorrection("n", true);
    const auto corrected = only(plugin("n", "Neve 1073 Preamp"));
    EXPECT_EQ(corrected.result.verdict, Verdict::notAuthorized);
    EXPECT_TRUE(corrected.visible);
    EXPECT_TRUE(corrected.isCorrected());
    EXPECT_EQ(corrected.logDescription(),
              "Neve 1073 Preamp → Neve 1073 Preamp [Not Authorized] → affiché (correction manuelle)");
    // No licence bears this name; the match comes from the explicit table, and the log says so.
    EXPECT_EQ(only(plugin("p", "Pultec EQP-1A")).logDescription(),
              "Pultec EQP-1A → Pultec Passive EQ Collection [Authorized, table explicite] → affiché");
}

TEST_F(UADAuthorizationStoreClassificationTest, AMonoCardFollowsItsStereoCardOrIsMatchedWithoutItsSuffix) {
    AudioPlugin stereo = plugin("s", "Neve 1084");
    AudioPlugin mono = plugin("m", "Neve 1084 (m)");
    mono.visualKeyOverride = "s";
    // The two corrections disagree. The stereo card's wins and the mono's own is ignored, so the
    // linked cards cannot drift apart.
    uad.setCorrection("s", false);
    uad.setCorrection("m", true);
    // The mono comes before its stereo card, so the link must not depend on the order of the list.
    const QList<UADAuthorizationStore::Entry> linked = uad.entries({mono, stereo}, licenses);
    EXPECT_EQ(linked[0].result, linked[1].result);
    EXPECT_FALSE(linked[0].visible);
    EXPECT_EQ(linked[0].stereoKey, "s");
    EXPECT_EQ(linked[0].stereoName, "Neve 1084");
    EXPECT_FALSE(linked[0].monoStripped);
    EXPECT_EQ(linked[0].logDescription(), "Neve 1084 (m) : (m) → même licence que « Neve 1084 » → Neve 1084 "
                                          "[Authorized] → masqué (correction de la carte stéréo)");

    // With no stereo card, the "(m)" is removed before the search; otherwise the name would not
    // match the licence "Neve 1073 Preamp".
    const auto alone = only(plugin("m2", "Neve 1073 Preamp (m)"));
    EXPECT_TRUE(alone.monoStripped);
    EXPECT_FALSE(alone.stereoKey);
    EXPECT_EQ(alone.result.license, licenses[0]);
    EXPECT_EQ(alone.logDescription(), "Neve 1073 Preamp (m) (rattachée à aucune carte, « (m) » retiré avant la "
                                      "recherche) → Neve 1073 Preamp [Not Authorized] → masqué");
}

TEST_F(UADAuthorizationStoreClassificationTest, FindsTheStereoCardByVisualKeyThenByFamilyWithTheAudioUnitFirst) {
    AudioPlugin mono = plugin("m", "Delay (m)", "Universal Audio", PluginFormat::vst3);
    mono.familyKeyOverride = "family";
    AudioPlugin vst3 = plugin("v", "Delay", "Universal Audio", PluginFormat::vst3);
    vst3.familyKeyOverride = "family";
    AudioPlugin au = plugin("a", "Delay");
    au.familyKeyOverride = "family";
    AudioPlugin otherMono = plugin("m2", "Delay (m)");
    otherMono.familyKeyOverride = "family";
    AudioPlugin elsewhere = plugin("e", "Echo");

    const auto keyOf = [](const std::optional<AudioPlugin>& found) {
        return found ? found->componentKey() : QString("none");
    };
    // All four share a family. The other mono comes earlier but cannot serve as a stereo card, and
    // the Audio Unit is preferred although the VST3 precedes it and has the mono's own format.
    EXPECT_EQ(keyOf(UADAuthorizationStore::stereoSibling(mono, {mono, otherMono, vst3, au})), "a");
    EXPECT_EQ(keyOf(UADAuthorizationStore::stereoSibling(mono, {mono, otherMono})), "none");
    // The visual key goes before the family: Echo is chosen despite its other name, with two
    // family members in the list.
    mono.visualKeyOverride = "e";
    EXPECT_EQ(keyOf(UADAuthorizationStore::stereoSibling(mono, {vst3, au, elsewhere})), "e");
    // A visual key that leads to another mono is passed over, and the search falls back to the
    // family.
    mono.visualKeyOverride = "m2";
    EXPECT_EQ(keyOf(UADAuthorizationStore::stereoSibling(mono, {otherMono, vst3})), "v");
    // Without a visual key or a family key, the shared name "Delay" is not enough for a link.
    const AudioPlugin plain = plugin("p", "Delay (m)");
    EXPECT_EQ(keyOf(UADAuthorizationStore::stereoSibling(plain, {au, vst3})), "none");
}

} // namespace
