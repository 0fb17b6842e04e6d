/*
 * Checks what the capture sheet shows for a request: its title and counts, the plug-ins offered,
 * the section for capturing through the DAW, and its French texts. The fixture fills a library,
 * and each call to content builds a new value from the library, thumbnails, capture service and
 * driver as they stand. A test therefore changes one of these and builds the content again to see
 * the effect. The sheet's texts count families, while the candidate lists and the DAW selection
 * hold single plug-ins.
 */
#include "OrvaneCore/capture/CaptureSheetContent.h"

#include "tests/OrvaneCore/capture/CaptureSheetServices.h"
#include "tests/support/core/PluginFixture.h"

#include <gtest/gtest.h>

using namespace orvane;
using orvane::testing::PluginFixture;
using Scope = CaptureSheetContent::Scope;

namespace {

// The flag is what puts a plug-in among the DAW's natives; the manufacturer's name alone is not
// meant to.
AudioPlugin native(const QString& name) {
    return AudioPlugin{.id = name, .name = name, .manufacturer = "Apple", .isNativeDAWPlugin = true};
}

// A shell stands for a bundle that has a default picture but is not captured itself, so it can
// count as having a visual without being eligible.
AudioPlugin waveShell() {
    return AudioPlugin{.id = "WaveShell1-AU 14.0",
                       .name = "WaveShell1-AU 14.0",
                       .manufacturer = "Waves",
                       .bundleURL =
                           QUrl::fromLocalFile("/Library/Audio/Plug-Ins/Components/WaveShell1-AU 14.0.component"),
                       .isLegacy = true};
}

QStringList names(const QList<AudioPlugin>& plugins) {
    QStringList all;
    for (const AudioPlugin& plugin : plugins)
        all << plugin.name;
    return all;
}

// The match ignores case, so the part "e" also finds the capital in "Echo". The part is copied
// into the function, which may outlive the argument.
CaptureFilter named(const QString& label, const QString& part) {
    return {label, [part](const AudioPlugin& plugin) { return plugin.name.contains(part, Qt::CaseInsensitive); }};
}

// The services are a base class, so they are built before the plug-in fields, and both are ready
// when the constructor body fills the library.
class CaptureSheetContentTest : public ::testing::Test, protected orvane::testing::CaptureSheetServices {
protected:
    CaptureSheetContentTest() {
        library.setScannedPlugins({echo, delayMono, delayStereo, reverb, native("Channel EQ"), waveShell()});
    }

    CaptureSheetContent content(const std::optional<QString>& manufacturer = std::nullopt,
                                const std::optional<CaptureFilter>& filter = std::nullopt) const {
        return CaptureSheetContent::make({library, thumbnails, service, *driver}, manufacturer, filter);
    }

    const AudioPlugin echo = PluginFixture::au("Echo", "Acme");
    // The two Delay plug-ins are the mono and stereo variants of one product and form a single
    // family. That is why counts of families and of plug-ins differ in the tests.
    const AudioPlugin delayMono = PluginFixture::au("Delay (m)", "Acme");
    const AudioPlugin delayStereo = PluginFixture::au("Delay (s)", "Acme");
    const AudioPlugin reverb = PluginFixture::vst3("Reverb", "Bolt");
};

} // namespace

TEST_F(CaptureSheetContentTest, AManufacturerRequestIgnoresItsFilterAndNatives) {
    const CaptureSheetContent acme = content(QString("Acme"), named("Tout", ""));
    EXPECT_EQ(acme.scope, Scope::manufacturer);
    EXPECT_EQ(names(acme.candidates.visible), QStringList({"Echo", "Delay (m)", "Delay (s)"}));
    // Three plug-ins are visible but only two families, Echo and Delay. The filter's label is
    // missing from the title because a manufacturer request ignores the filter.
    EXPECT_EQ(acme.title, "Capturer automatiquement les visuels d'Acme — 2 plugins, 2 sans visuel");
    EXPECT_TRUE(acme.dawNatives.isEmpty());
    EXPECT_EQ(names(acme.dawThirdParty), names(acme.candidates.visible));
    // The manufacturer is compared with its exact case, so "acme" finds nothing.
    EXPECT_TRUE(content(QString("acme")).candidates.visible.isEmpty());

    const CaptureSheetContent whole = content();
    EXPECT_EQ(whole.title, "Capturer automatiquement les visuels");
    EXPECT_EQ(whole.hiddenNote, std::nullopt);
    EXPECT_EQ(whole.candidates.visible.size(), 6);
}

TEST_F(CaptureSheetContentTest, TheTitleCountsVisibleFamiliesAndThoseWithoutAPicture) {
    // Only the stereo variant has a picture, yet the whole Delay family then counts as having one.
    thumbnails.setExisting({delayStereo.visualKey()});
    const CaptureSheetContent delays = content(std::nullopt, named("Effet", "Delay"));
    EXPECT_EQ(delays.title, "Capturer automatiquement les visuels — Effet — 1 plugin, 0 sans visuel");
    // A picture of one variant passes the family over.
    EXPECT_EQ(delays.eligibleCount, 0);

    // The default Waves picture counts as one, yet the shell is not captured.
    const CaptureSheetContent waves = content(QString("Waves"));
    // The French article follows the first letter: "de Waves" here, but "d'Acme" before a vowel.
    EXPECT_EQ(waves.title, "Capturer automatiquement les visuels de Waves — 1 plugin, 0 sans visuel");
    EXPECT_EQ(waves.eligibleCount, 0);

    hidden.setManufacturer(true, "Acme");
    const CaptureSheetContent hiddenAcme = content(QString("Acme"));
    EXPECT_EQ(hiddenAcme.title, "Capturer automatiquement les visuels d'Acme — 0 plugin, 0 sans visuel");
    EXPECT_EQ(hiddenAcme.eligibleCount, 0);
    // The note counts families too: Echo and the two Delay variants make two hidden plug-ins, not
    // three.
    EXPECT_EQ(hiddenAcme.hiddenNote, "2 plugins masqués non concernés");
    EXPECT_EQ(hiddenAcme.dawHiddenNote, hiddenAcme.hiddenNote);
}

TEST_F(CaptureSheetContentTest, TheDAWSectionNeedsACaptureAndSomethingToHandIt) {
    // Whole library: the shown natives, or marks alone.
    CaptureSheetContent whole = content();
    EXPECT_EQ(names(whole.dawNatives), QStringList{"Channel EQ"});
    EXPECT_TRUE(whole.showsDAWSection);
    EXPECT_EQ(whole.dawSelectedNatives, 1);
    // The selection counts variants one by one: Echo, both Delays, Reverb and the shell make five,
    // with Channel EQ as the single native.
    EXPECT_EQ(whole.dawSelectedThirdParty, 5);

    library.setScannedPlugins({echo, reverb});
    dawCapture->capturable = [](const AudioPlugin&) { return false; };
    // Without natives or marks, and with nothing the DAW can capture, the section has no reason to
    // appear.
    EXPECT_FALSE(content().showsDAWSection);
    // The mark alone brings the section back. The selection stays empty because the driver still
    // declares the plug-in not capturable.
    service.markForDAWCapture(echo);
    whole = content();
    EXPECT_TRUE(whole.showsDAWSection);
    EXPECT_TRUE(whole.dawSelection.isEmpty());

    // A filter narrows the shown natives and third-party plug-ins, not the candidates.
    dawCapture->capturable = {};
    library.setScannedPlugins({echo, reverb, native("Channel EQ"), native("Space Designer")});
    // Reverb also matches the filter's "e", so its absence from the third-party list below is due
    // to its being hidden.
    hidden.setPlugin(true, reverb);
    const CaptureSheetContent filtered = content(std::nullopt, named("e", "e"));
    EXPECT_EQ(names(filtered.dawNatives), QStringList({"Channel EQ", "Space Designer"}));
    EXPECT_EQ(names(filtered.dawThirdParty), QStringList{"Echo"});
    EXPECT_TRUE(filtered.showsDAWSection);
    EXPECT_FALSE(content(std::nullopt, named("Rien", "zzz")).showsDAWSection);

    // Without a visual capture from the driver there is nothing to hand plug-ins to, so the
    // section goes away although the library still holds natives.
    driver->answers.visualCapture = nullptr;
    whole = content();
    EXPECT_FALSE(whole.showsDAWSection);
    EXPECT_TRUE(whole.dawSelection.isEmpty());
}

TEST_F(CaptureSheetContentTest, TheTextsTakeTheSingularForZeroAndOne) {
    // French uses the plural from two on, so the rows sit on both sides of that limit. The
    // eligible caption is compared only up to its first " : ", which leaves the rest of its
    // wording free. Zero counts differ by text: the crash remark disappears from dawMarksText,
    // while dawCaption without a manufacturer still states both zeros.
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {CaptureSheetContent::startTitle(0), "Démarrer (0)"},
        {CaptureSheetContent::eligibleCaption(0).section(" : ", 0, 0),
         "0 plugin à capturer. Les fenêtres des plugins vont apparaître brièvement à l'écran"},
        {CaptureSheetContent::failedText(0), "0 échec"},
        {CaptureSheetContent::failedText(1), "1 échec"},
        {CaptureSheetContent::failedText(2), "2 échecs"},
        {CaptureSheetContent::succeededText(2), "2 capturés"},
        {CaptureSheetContent::failedMarksText(1), "1 plugin en échec"},
        {CaptureSheetContent::dawMarksText(3, 0, "Logic"), "3 plugins à capturer via Logic"},
        {CaptureSheetContent::dawMarksText(3, 1, "Logic"),
         "3 plugins à capturer via Logic (dont 1 ayant fait planter l'app, jamais retentés ici)"},
        {CaptureSheetContent::unavailableText(2, "Logic", QString("11.1")),
         "2 plugins absents des menus de Logic 11.1 (non proposés)"},
        {CaptureSheetContent::dawCaption(std::nullopt, 0, 0, "Logic"),
         "0 plugin natif sans image, 0 plugin tiers en échec hors Logic."},
        {CaptureSheetContent::dawCaption(std::nullopt, 2, 2, "Logic"),
         "2 plugins natifs sans image, 2 plugins tiers en échec hors Logic."},
        {CaptureSheetContent::dawCaption(QString("Acme"), 0, 1, "Logic"), "1 plugin d'Acme en échec hors Logic."},
        {CaptureSheetContent::dawButtonTitle("Logic Pro", 0), "Capturer via Logic Pro (0)"},
        {CaptureSheetContent::currentLabel(QString("Echo")), "Capture de « Echo »…"},
        {CaptureSheetContent::delayText(2.5), "2.5 s"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, c.expected);
}
