// The Live driver's capture through the DAW: the program's one capture inside Live, which the
// capture sheet offers as its own section and button.
#include "AbletonOrvane/AbletonDAWDriver.h"
#include "AbletonOrvane/capture/LiveVisualCapture.h"
#include "OrvaneCore/capture/CaptureSheetContent.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/model/Orvane.h"
#include "tests/support/core/LibraryCaptureServices.h"
#include "tests/support/core/PluginFixture.h"

#include <gtest/gtest.h>

namespace orvane::live {
namespace {

// The capture services are a base class, so they are constructed before the members below that
// take them as arguments, and destroyed after them.
class AbletonDAWDriverVisualCaptureTest : public ::testing::Test, protected orvane::testing::LibraryCaptureServices {
protected:
    PluginLibrary library{collaborators()};
    LiveVisualCapture liveCapture{capture, thumbnails, journal, workspace, [](const QList<AudioPlugin>&) {}, paths};
    // Makes a driver the program's current one for as long as the fixture lives. It is declared
    // last, so it goes away before `liveCapture`, to which the driver's environment holds a plain
    // pointer. The lambda is called on the spot to fill in that single field and leave the others
    // at their defaults.
    Orvane::ConfigurationScope edition{QStringLiteral("AbletonOrvane"), std::make_shared<AbletonDAWDriver>([this] {
                                           AbletonDAWDriver::Environment environment;
                                           environment.capture = &liveCapture;
                                           return environment;
                                       }())};
};

TEST_F(AbletonDAWDriverVisualCaptureTest, TheDriverHandsTheProgramsCaptureWhichTheSheetOffers) {
    // Taken from the program-wide accessor rather than from the fixture, so the test also covers
    // the configuration scope.
    const std::shared_ptr<DAWDriver> driver = Orvane::driver();
    const std::shared_ptr<DAWVisualCapture> handed = driver->visualCapture();
    // The driver must hand out the very object it was given, not a new capture. That object is a
    // member of the fixture, which remains its owner.
    ASSERT_EQ(handed.get(), &liveCapture);
    EXPECT_EQ(handed->symbolName(), "waveform");
    EXPECT_TRUE(handed->canCapture(PluginType::instrument));
    EXPECT_FALSE(handed->canCapture(PluginType::midiProcessor));

    const AudioPlugin drift{.id = QStringLiteral("Drift"),
                            .name = QStringLiteral("Drift"),
                            .manufacturer = QStringLiteral("Ableton"),
                            .detectedType = PluginType::instrument,
                            .isNativeDAWPlugin = true,
                            .keyOverride = QStringLiteral("live-drift")};
    // Live shows every VST plug-in, so its capture takes them too.
    const AudioPlugin verb = orvane::testing::PluginFixture::vst3("Verb", "Acme");
    library.setScannedPlugins({drift, verb});
    // The sheet takes its selection from the library and the driver. Both plug-ins are instruments
    // or effects that Live can show, so the count in the button's title is 2.
    const CaptureSheetContent content =
        CaptureSheetContent::make({library, thumbnails, capture, *driver}, std::nullopt, std::nullopt);
    EXPECT_TRUE(content.showsDAWSection);
    ASSERT_EQ(content.dawSelection.size(), 2);
    EXPECT_EQ(content.dawSelection[0].name, "Drift");
    EXPECT_EQ(content.dawSelection[1].name, "Verb");
    EXPECT_EQ(CaptureSheetContent::dawButtonTitle(driver->displayName(), int(content.dawSelection.size())),
              "Capturer via Ableton Live (2)");
}

} // namespace
} // namespace orvane::live
