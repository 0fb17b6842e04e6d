/*
 * Tests the text keys on which matching rests, in the order in which they build on each other. A
 * name is folded to a bare key, a channel variant is read from its end, and the two are combined
 * so that an Audio Unit with a code such as "(s)" and an external ending in "Stereo" meet under
 * one key. The bundle name hint and the sort order of the externals complete the set.
 */
#include "OrvaneCore/matching/FormatMatcher.h"
#include "tests/support/core/PluginFixture.h"

#include <gtest/gtest.h>

using namespace orvane;
using orvane::testing::PluginFixture;

namespace {

using Variant = std::optional<FormatMatcher::NameVariant>;

// Case, accents, spaces and punctuation all vanish from a key, so "5.1" becomes "51".
// keepAlphanumerics does only the filtering and leaves capitals and accents as they are.
TEST(FormatMatcherKeysTest, NameKeyFoldsAndKeepsOnlyLettersMarksAndDigits) {
    const std::pair<const char*, const char*> cases[] = {
        {"Vintage Comp 2", "vintagecomp2"},
        {"Écho-Tape (s)", "echotapes"},
        {"Crème Brûlée 2", "cremebrulee2"},
        {"a/b.c-d [e] 5.1", "abcde51"},
        {"", ""},
    };
    for (const auto& [name, key] : cases)
        EXPECT_EQ(FormatMatcher::nameKey(QString::fromUtf8(name)), QString::fromUtf8(key)) << name;
    EXPECT_EQ(FormatMatcher::keepAlphanumerics(QString::fromUtf8("Écho-2 ! ✓")), QString::fromUtf8("Écho2"));
}

// The suffix includes its leading space, so " Stereo" is the whole name and leaves no base to
// return. Just that one space is cut: "Gate  Stereo", with two, keeps "Gate " with a trailing
// space. A code in parentheses is returned as written, even one such as "4->4" that has no word.
TEST(FormatMatcherKeysTest, VariantFromNameTakesTheCodeThenACaseSensitiveSuffixShorterThanTheName) {
    const std::pair<const char*, Variant> cases[] = {
        {"Stereo", std::nullopt},
        {" Stereo", std::nullopt},
        {"Delay stereo", std::nullopt},
        {"Delay", std::nullopt},
        {"Delay Mono/Stereo", FormatMatcher::NameVariant{"Delay", "m->s"}},
        {"Gate  Stereo", FormatMatcher::NameVariant{"Gate ", "s"}},
        {"Gate Mono", FormatMatcher::NameVariant{"Gate", "m"}},
        {"Echo (m->s)", FormatMatcher::NameVariant{"Echo", "m->s"}},
        {"Room (4->4)", FormatMatcher::NameVariant{"Room", "4->4"}},
    };
    for (const auto& [name, variant] : cases)
        EXPECT_EQ(FormatMatcher::variantFromName(PluginFixture::vst3(name, "Acme")), variant) << name;

    // Only the written code "(m)" counts as Mono here. The word at the end of the name is not
    // enough, although variantFromName accepts it.
    EXPECT_EQ(FormatMatcher::monoBaseName(PluginFixture::vst2("Gate (m)", "Acme")), "Gate");
    EXPECT_EQ(FormatMatcher::monoBaseName(PluginFixture::vst2("Gate Mono", "Acme")), std::nullopt);
    EXPECT_EQ(FormatMatcher::monoBaseName(PluginFixture::vst2("Gate (s)", "Acme")), std::nullopt);
}

// The code is replaced by its word before folding, so "Echo Tape (s)" is filed as
// "echotapestereo". Overrides win over what the name says: an empty code override makes the name
// count whole, hence "echotapes". The code "0->2" has a word only for instruments, judged by the
// type override when there is one. A code without a word gives no key, which keeps the Audio Unit
// out of the index.
TEST(FormatMatcherKeysTest, AudioUnitsAreIndexedUnderTheWordOfTheirChannelCode) {
    const auto instrument = [](const char* name) {
        return PluginFixture::au(name, "Acme").type(PluginType::instrument);
    };
    const std::pair<AudioPlugin, std::optional<QString>> cases[] = {
        {PluginFixture::au("Echo Tape", "Acme"), "echotape"},
        {PluginFixture::au("Echo Tape (s)", "Acme"), "echotapestereo"},
        {PluginFixture::au("Echo Tape (s)", "Acme").variantCode(""), "echotapes"},
        {PluginFixture::au("Whatever", "Acme").variantCode("s").baseName("Echo"), "echostereo"},
        {PluginFixture::au("Delay (m->s)", "Acme"), "delaymonostereo"},
        {instrument("Pad Synth (0->2)"), "padsynthstereo"},
        {PluginFixture::au("Pad Synth (0->2)", "Acme"), std::nullopt},
        {PluginFixture::au("Pad Synth (0->2)", "Acme").typeOverride(PluginType::instrument), "padsynthstereo"},
        {instrument("Pad Synth (0->2)").typeOverride(PluginType::effect), std::nullopt},
        {PluginFixture::au("Room (5->6)", "Acme"), "room5051"},
        {PluginFixture::au("Room (6->6)", "Acme"), "room51"},
        {PluginFixture::au("Bus (4->4)", "Acme"), std::nullopt},
    };
    for (const auto& [audioUnit, key] : cases)
        EXPECT_EQ(FormatMatcher::auComparisonKey(audioUnit), key) << audioUnit.name.toStdString();
}

// The literal name comes first and the form with the code word second, so "Echo Tape (s)" can also
// meet an Audio Unit filed under "echotapestereo". A code without a word, such as "4->4", adds no
// second key.
TEST(FormatMatcherKeysTest, ExternalsAreLookedUpUnderTheirNameThenTheirCodeWord) {
    const std::pair<const char*, QStringList> cases[] = {
        {"Echo Tape Stereo", {"echotapestereo"}},
        {"Echo Tape (s)", {"echotapes", "echotapestereo"}},
        {"Room (4->4)", {"room44"}},
        // No instrument condition on this side.
        {"Pad (0->2)", {"pad02", "padstereo"}},
    };
    for (const auto& [name, keys] : cases)
        EXPECT_EQ(FormatMatcher::nameKeys(PluginFixture::vst3(name, "Acme")), keys) << name;
}

// The hint is worth having only when it says something the name does not. "Vintage-Comp" folds to
// the same key as "Vintage Comp", so it gives none. The extension is matched without regard to
// case and must come last, and a file name with nothing before it gives no hint.
TEST(FormatMatcherKeysTest, BundleNameHintIsAVSTBundleNameWithAKeyOfItsOwn) {
    const std::pair<const char*, std::optional<QString>> cases[] = {
        {"VComp.vst3", "VComp"},
        {"VComp.VsT3", "VComp"},
        {"V-Comp 2.vst", "V-Comp 2"},
        {"Vintage-Comp.VST3", std::nullopt},
        {"Vintage Comp.component", std::nullopt},
        {"VComp.vst3.zip", std::nullopt},
        {".vst3", std::nullopt},
    };
    for (const auto& [file, hint] : cases)
        EXPECT_EQ(FormatMatcher::bundleNameHint(PluginFixture::vst3("Vintage Comp", "Acme").bundle(file)), hint)
            << file;

    AudioPlugin trailingSlash = PluginFixture::vst3("Vintage Comp", "Acme");
    // A bundle is a folder, so its URL may end in a slash, and QUrl::fileName() is empty for such
    // a path. The hint must come out the same.
    trailingSlash.bundleURL = QUrl::fromLocalFile("/Library/Audio/Plug-Ins/VST3/VComp.vst3/");
    EXPECT_EQ(FormatMatcher::bundleNameHint(trailingSlash), "VComp");
}

// VST3 goes before VST2, against the order of their labels. Within a format the comparison is
// plain, so capitals precede small letters, and equal paths keep the order in which they were
// given.
TEST(FormatMatcherKeysTest, ExternalOrderIsByFormatThenBrowserPathInPlainOrder) {
    const QList<AudioPlugin> sorted = FormatMatcher::inExternalOrder({
        PluginFixture::vst2("A", "Zed"),
        PluginFixture::vst3("b", "Acme"),
        PluginFixture::vst3("Z", "Acme").browserPath(std::nullopt),
        PluginFixture::vst3("a", "Acme").browserPath(QStringList{"Acme", "b"}),
        PluginFixture::vst3("B", "Acme"),
    });
    QStringList order;
    for (const AudioPlugin& plugin : sorted)
        order << plugin.format.label() + u' ' + plugin.name;
    // "Acme/B" < "Acme/b" (first "b", then "a" as given) < "Z".
    EXPECT_EQ(order, QStringList({"VST3 B", "VST3 b", "VST3 a", "VST3 Z", "VST2 A"}));
}

} // namespace
