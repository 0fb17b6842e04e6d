// The utility instrument against the simulated Logic in process, on a virtual clock, in each of
// its interface languages: the Instrument slot's own menu walked, the plug-in the simulation then
// loads read back from its project.

#include "LogicOrvane/capture/LogicCaptureGuard.h"
#include "LogicOrvane/driver/InsertionError.h"
#include "tests/LogicOrvane/driver/LogicSelectionFixture.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::logic;
using orvane::sim::logic::LogicProject;
using orvane::sim::logic::LogicTexts;
using Language = orvane::sim::logic::LogicTexts::Language;

namespace {

// Joins the driver to a running simulation: startOnBass() prepares the project and the driver, the
// test acts through the accessibility tree, and bassInstrument() reads the outcome from the
// simulation's own project, independently of what the driver reports.
class LogicUtilityOnSimulatedLogicTest : public ::testing::Test, public orvane::logic::testing::LogicSelectionFixture {
protected:
    // The demo in `language` on "Basse", its instrument `instrument`, with a driver working for a
    // capture whose test track is "Basse".
    void startOnBass(Language language, const QString& instrument) {
        // The project is edited before startWith() receives it. Track 1 must be « Basse », because
        // the same track is selected here and named to the guard below.
        LogicProject project = LogicProject::demo(language);
        project.track(1)->strip.instrument = instrument;
        project.selected = 1;
        startWith(project);
        testTrack.setValue(QStringLiteral("Basse"));
        // emplace() replaces the driver of an earlier call, so a test can start again in another
        // language.
        driver.emplace(
            pid, [this](LogLevel level, const QString& text) { journal << level.rawValue() + ": " + text; },
            LogicServices{defaults, queue, clock, workspace, paths, prompter, synth, once, &guard});
    }
    QString bassInstrument() const { return logic->project().track(1)->strip.instrument; }
    AXNode selectedStrip() {
        const auto strip = driver->strips().selectedStrip(window(), frame()).strip;
        EXPECT_TRUE(strip);
        // EXPECT_TRUE does not stop the test, so the window stands in for a strip that was not
        // found and an empty optional is not dereferenced.
        return strip.value_or(window());
    }

    CaptureTestTrack testTrack;
    LegacyMenuDumpOnce legacyDump;
    OncePerProcess once;
    // Must stay below testTrack and legacyDump, from which it is built.
    LogicCaptureGuard guard{testTrack, legacyDump};
};

// « Gain » has the same name in the five languages, while the variant's name is taken from the
// simulation's texts for each one.
TEST_F(LogicUtilityOnSimulatedLogicTest, AnEmptyInstrumentSlotGetsGainInStereoInEveryLanguage) {
    for (const Language language : {Language::en, Language::fr, Language::de, Language::es, Language::it}) {
        SCOPED_TRACE(LogicTexts::code(language).toStdString());
        startOnBass(language, {});
        const AXNode strip = selectedStrip();
        ASSERT_TRUE(driver->isInstrumentSlotEmpty(strip));
        driver->fillEmptyInstrumentSlot(strip, window(), frame());
        EXPECT_EQ(bassInstrument(), "Gain");
        const QString variant = LogicTexts::text(LogicTexts::Text::stereo, language);
        EXPECT_TRUE(journal.contains(QStringLiteral("info: Instrument utilitaire chargé : « Gain › %1 »").arg(variant)))
            << joined(journal);
        // The strip is located again, so the answer comes from the window as it is after the load.
        EXPECT_FALSE(driver->isInstrumentSlotEmpty(selectedStrip()));
    }
}

// Asked for mono, the driver takes the external instrument at the top level of the menu, as the
// journalled path without « Utilitaire › » shows.
TEST_F(LogicUtilityOnSimulatedLogicTest, TheTestTracksInstrumentIsReplacedByTheExternalInstrumentInMono) {
    startOnBass(Language::fr, QStringLiteral("Alchemy"));
    EXPECT_EQ(driver->loadStereoUtilityOnTestTrack(true, false),
              QStringLiteral("instrument « Alchemy » remplacé par « Instrument externe » (Mono)"));
    EXPECT_EQ(bassInstrument(), QStringLiteral("Instrument externe"));
    EXPECT_TRUE(journal.contains(QStringLiteral("info: Chemin : Instrument externe"))) << joined(journal);

    const auto menusOpened = [this] { return logic->log().filter(QStringLiteral("slot menu open")).size(); };
    const qsizetype before = menusOpened();
    // The external instrument loaded just before counts as a utility already there, though stereo
    // is now asked for: without `replace` the slot's menu is not opened, and the count stays as it
    // was.
    EXPECT_EQ(driver->loadStereoUtilityOnTestTrack(false, false),
              QStringLiteral("utilitaire stéréo « Instrument externe » déjà chargé"));
    EXPECT_EQ(menusOpened(), before);
}

} // namespace
