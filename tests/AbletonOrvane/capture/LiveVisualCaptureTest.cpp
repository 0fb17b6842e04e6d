/*
 * Checks which plugins a batch capture through Ableton Live takes, in what order, and how a
 * request is journalled and passed on. Nothing is photographed: the function given to
 * LiveVisualCapture records the lists it would have captured. The selection depends on shared
 * state, namely the pictures that exist, the marks for unavailable devices and the service's
 * settings, which each test sets before asking. The last test reads the version of an installation
 * written for it.
 */
#include "AbletonOrvane/capture/LiveVisualCapture.h"
#include "platform/fakes/BundleFixture.h"
#include "tests/support/core/CaptureWorld.h"
#include "tests/support/core/PluginFixture.h"

#include <gtest/gtest.h>

namespace orvane::live {
namespace {

using orvane::testing::PluginFixture;

// The key comes from the name in lower case, so two calls with the same name give the same device,
// and device("Reverb") has the key "live-reverb".
AudioPlugin device(const QString& name, PluginType type = PluginType::effect) {
    return AudioPlugin{.id = name,
                       .name = name,
                       .manufacturer = QStringLiteral("Ableton"),
                       .detectedType = type,
                       .isNativeDAWPlugin = true,
                       .keyOverride = QStringLiteral("live-") + name.toLower()};
}

// Listed by Live with its browser path; marked for the capture inside the DAW as every VST is.
AudioPlugin vst3(const QString& name, PluginType type = PluginType::effect) {
    return PluginFixture::vst3(name, QStringLiteral("Acme")).type(type);
}

// The order is kept, so a comparison through this list checks the capture order along with the
// choice.
QStringList names(const QList<AudioPlugin>& plugins) {
    QStringList result;
    for (const AudioPlugin& plugin : plugins)
        result << plugin.name;
    return result;
}

// Puts a capture on top of the fake world, with a run function that only takes notes.
class LiveVisualCaptureTest : public ::testing::Test, protected orvane::testing::CaptureWorld<> {
protected:
    QList<AudioPlugin> selected(const QList<AudioPlugin>& natives, const QList<AudioPlugin>& others,
                                bool missingOnly = false) const {
        return capture.capturablePlugins(natives, others, missingOnly);
    }
    // There must already be an entry, since back() on an empty log is undefined.
    QString lastLine() const { return h.center.entries().back().message; }

    // Each call of the run function adds one list, an empty one included, so the size counts the
    // runs. It is declared before capture because the function given to capture writes to it.
    QList<QList<AudioPlugin>> runs;
    LiveVisualCapture capture{
        service, thumbnails, h.center, h.workspace, [this](const QList<AudioPlugin>& plugins) { runs.append(plugins); },
        paths};
};

// The loop goes through all the types, so those outside the four named in the condition, such as
// midiProcessor or unknown, must be refused.
TEST_F(LiveVisualCaptureTest, CapturesTheFiveTypesLiveShows) {
    for (const PluginType type : PluginType::allCases)
        EXPECT_EQ(capture.canCapture(type), type == PluginType::instrument || type == PluginType::effect ||
                                                type == PluginType::musicEffect || type == PluginType::generator)
            << PluginType(type).rawValue().toStdString();
    EXPECT_EQ(capture.symbolName(), "waveform");
    EXPECT_TRUE(capture.helpText().contains("« Orvane (capture) »"));
}

// The signal tells of real changes only. Marking the same device twice counts once, and so does
// clearing twice, which makes two signals in all for four calls.
TEST_F(LiveVisualCaptureTest, UnavailableDevicesAreLeftOutUntilTheMarksAreCleared) {
    const AudioPlugin drift = device("Drift", PluginType::instrument);
    int changed = 0;
    QObject::connect(&capture, &DAWVisualCapture::unavailableNativeKeysChanged, [&] { ++changed; });
    capture.marks().markNativeUnavailable(drift.componentKey());
    capture.marks().markNativeUnavailable(drift.componentKey());
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(selected({drift, device("Echo")}, {}), QList<AudioPlugin>{device("Echo")});

    capture.clearUnavailableMarks();
    capture.clearUnavailableMarks();
    EXPECT_EQ(changed, 2);
    // The mark is gone, so Drift is back. The VST3 in the list of native devices and the device in
    // the list of other plugins are both dropped, because each list is filtered by kind.
    EXPECT_EQ(names(selected({drift, vst3("Other")}, {device("Echo")})), QStringList({"Drift"}))
        << "back again; each list keeps only its own kind";
}

// Plugins that have a picture are left out by default, and the service's setting lets them in
// again. A request for missing pictures only goes before that setting: the last call still gives
// nothing although includeExisting is on.
TEST_F(LiveVisualCaptureTest, ReplacingPicturesOnlyWhenAskedAndNotForMissingOnes) {
    const AudioPlugin echo = device("Echo");
    const AudioPlugin verb = vst3("Verb");
    thumbnails.setExisting({echo.visualKey(), verb.visualKey()});
    EXPECT_TRUE(selected({echo}, {verb}).isEmpty());
    service.setIncludeExisting(true);
    EXPECT_EQ(names(selected({echo}, {verb})), QStringList({"Echo", "Verb"}));
    EXPECT_TRUE(selected({echo}, {verb}, true).isEmpty());
}

// Each plugin stands for one rule, and the names that come out show which rules let it through.
// VST plugins need no mark and may even have an unknown type, while an Audio Unit needs a mark and
// a known type.
TEST_F(LiveVisualCaptureTest, OtherMakersPluginsLiveCanLoadAndShow) {
    AudioPlugin sharing = vst3("Verb Twin");
    // With Verb's key as its own, this one would store its picture in the same place, so only one
    // of the two is captured.
    sharing.visualKeyOverride = vst3("Verb").componentKey();
    AudioPlugin unlisted = vst3("Unlisted");
    // For a VST3 the browser path is the proof that Live lists it; without it there is nothing to
    // load.
    unlisted.browserPath.reset();
    AudioPlugin arpeggiator = vst3("Arp");
    // The override counts and not the detected type: as a midiProcessor the plugin is refused
    // although it was detected as an effect.
    arpeggiator.typeOverride = PluginType::midiProcessor;
    AudioPlugin marked = PluginFixture::au("Marked", "Acme");
    service.markForDAWCapture(marked);
    // The mark does not make up for the unknown type of an Audio Unit, unlike for the VST3
    // "Mystery" and the VST2 "Old".
    AudioPlugin markedUnknown = PluginFixture::au("Odd", "Acme").type(PluginType::unknown);
    service.markForDAWCapture(markedUnknown);
    AudioPlugin shell{.id = "shell",
                      .name = "WaveShell1-VST3 14.0",
                      .manufacturer = "Waves",
                      .detectedType = PluginType::effect,
                      .bundleURL =
                          QUrl::fromLocalFile("/Library/Audio/Plug-Ins/Components/WaveShell1-AU 14.0.component"),
                      .isLegacy = true,
                      .browserPath = QStringList{"Waves"}};
    // Comes out only in the second expectation, where missing pictures are asked for and the mark
    // is no longer needed.
    const AudioPlugin notMarked = PluginFixture::au("Plain", "Acme");

    const QList<AudioPlugin> others = {vst3("Verb"),
                                       sharing,
                                       unlisted,
                                       vst3("Mystery", PluginType::unknown),
                                       PluginFixture::vst2("Old", "Acme").type(PluginType::unknown),
                                       arpeggiator,
                                       marked,
                                       markedUnknown,
                                       shell,
                                       notMarked,
                                       device("Echo")};
    EXPECT_EQ(names(selected({}, others)), QStringList({"Marked", "Mystery", "Old", "Verb"}));
    EXPECT_EQ(names(selected({}, others, true)), QStringList({"Marked", "Mystery", "Old", "Plain", "Verb"}))
        << "missing ones without a mark too, but not a Waves shell, which shows its default picture";
}

// Types come first in the order: the instrument, then the generator, then the effects, so "Z
// Noise" stands before "Reverb". Within the effects the native device goes before the other
// maker's plugin.
TEST_F(LiveVisualCaptureTest, SelectionKeepsOnePluginAPictureKeyDevicesFirstInCaptureOrder) {
    AudioPlugin twin = vst3("Reverb Twin");
    // The twin shares the device's key, and the device wins. The VST3 named "reverb" stays,
    // because keys are compared and not names.
    twin.visualKeyOverride = device("Reverb").componentKey();
    EXPECT_EQ(names(selected({device("Reverb"), device("Operator", PluginType::instrument)},
                             {twin, vst3("reverb"), vst3("Z Noise", PluginType::generator)})),
              QStringList({"Operator", "Z Noise", "Reverb", "reverb"}));
}

// The journal line counts native devices and other plugins apart, while the run receives one list
// already put in capture order. The four requests cover singular and plural, the part about
// missing pictures and the note on hidden plugins.
TEST_F(LiveVisualCaptureTest, BatchRequestIsJournalledThenHandedToTheRun) {
    capture.logBatchRequest({device("Echo"), device("Drift", PluginType::instrument)}, {vst3("Verb")}, false,
                            std::nullopt);
    EXPECT_EQ(lastLine(), "Capture groupée via Ableton Live demandée : 2 appareils natifs et 1 plugin tiers à capturer "
                          "via Live.");
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(names(runs.back()), QStringList({"Drift", "Echo", "Verb"}));
    // No note was given, so none may be waiting for the run.
    EXPECT_EQ(capture.marks().takePendingHiddenNote(), std::nullopt);

    // The two Audio Units have no mark and are there only because missing pictures were asked for;
    // the VST3 needs no mark. That makes 2 of the 3.
    capture.logBatchRequest({}, {PluginFixture::au("A", "Acme"), PluginFixture::au("B", "Acme"), vst3("C")}, true,
                            QStringLiteral("N"));
    EXPECT_EQ(lastLine(), "Capture groupée via Ableton Live demandée : 0 appareil natif et 3 plugins tiers à capturer "
                          "via Live (dont 2 sans visuel, non marqués en échec) (plugins visibles uniquement — N).");
    // Taking the note also removes it, so it cannot turn up again in the report of a later batch.
    EXPECT_EQ(capture.marks().takePendingHiddenNote(), "N");
    EXPECT_EQ(capture.marks().takePendingHiddenNote(), std::nullopt) << "taken once";

    capture.logBatchRequest({}, {PluginFixture::au("A", "Acme"), vst3("C")}, true, std::nullopt);
    EXPECT_TRUE(lastLine().endsWith(" (dont 1 sans visuel, non marqué en échec)."));

    capture.logBatchRequest({}, {}, false, std::nullopt);
    EXPECT_EQ(runs.size(), 4) << "an empty selection is refused by the run itself";
    EXPECT_TRUE(runs.back().isEmpty());
}

// A capture asked for one plugin goes straight to the run. Echo has a picture and is marked
// unavailable, and either would drop it from a selection.
TEST_F(LiveVisualCaptureTest, BatchOfOneSkipsTheSelection) {
    const AudioPlugin echo = device("Echo");
    thumbnails.setExisting({echo.visualKey()});
    capture.marks().markNativeUnavailable(echo.componentKey());
    capture.startBatch(echo);
    EXPECT_EQ(runs, QList<QList<AudioPlugin>>{{echo}});
}

TEST_F(LiveVisualCaptureTest, VersionOfTheFirstInstallation) {
    // Asked before the installation exists and again after, so a missing version must not be
    // remembered.
    EXPECT_EQ(capture.dawVersion(), std::nullopt);
    // If the bundle cannot be written, the comparison below would mean nothing, hence the ASSERT.
    // Of the two versions in the bundle, the first is the one expected.
    ASSERT_TRUE(platform::BundleFixture::write(paths.system("/Applications/Ableton Live 12 Suite.app"),
                                               platform::BundleFixture::info("com.ableton.live", "12.1.5", "2024")));
    EXPECT_EQ(capture.dawVersion(), "12.1.5");
}

} // namespace
} // namespace orvane::live
