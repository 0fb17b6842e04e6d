/*
 * Checks behaviour that DAW drivers share: the unsupported-type message, the running and
 * supported-type queries, and the conversion of exceptions into an InsertionFailure. A fake driver
 * supplies the basic answers, and the tests look at what the shared operations derive from them.
 * Some results depend on the driver asked, others on the one currently configured. The last test
 * covers equality and hashing of optional categories.
 */
#include "OrvaneCore/insertion/InsertionFailure.h"
#include "OrvaneCore/model/NativeOptionalCategory.h"
#include "OrvaneCore/model/NoDAWDriver.h"
#include "OrvaneCore/model/Orvane.h"
#include "platform/fakes/FakeRunningApplication.h"
#include "tests/support/core/FakeDAWDriver.h"
#include "tests/support/core/FakeDAWInsertionError.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orvane;
using namespace orvane::testing;

namespace {

TEST(SharedDriverOperationsTest, UnsupportedTypeMessageLowerCasesTheCurrentDriversLabel) {
    auto live = std::make_shared<FakeDAWDriver>();
    live->answers.shortName = "Live";
    // Names one type and returns nothing for the others, so the test can see both the driver's own
    // label and the general one used in its absence.
    live->answers.typeLabel = [](PluginType type) {
        return type == PluginType::midiProcessor ? std::optional<QString>("Effet MIDI") : std::nullopt;
    };
    // Makes this driver the current one until the end of the test, which the type labels below
    // depend on.
    Orvane::ConfigurationScope scope("AbletonOrvane", live);

    EXPECT_EQ(live->unsupportedTypeMessage("Foo", PluginType::midiProcessor),
              QString::fromUtf8("« Foo » (effet midi) : ce type de plugin n'est pas pris en charge par Live."));
    // The driver has no label for this type, so the general label is used, in lower case as well.
    EXPECT_EQ(
        live->unsupportedTypeMessage("Arp", PluginType::musicEffect),
        QString::fromUtf8("« Arp » (effet midi-contrôlé) : ce type de plugin n'est pas pris en charge par Live."));
    // The DAW is named by the driver asked, the type by the current one.
    EXPECT_EQ(NoDAWDriver().unsupportedTypeMessage("Foo", PluginType::midiProcessor),
              QString::fromUtf8("« Foo » (effet midi) : ce type de plugin n'est pas pris en charge par DAW."));
}

TEST(SharedDriverOperationsTest, RunningFollowsTheRunningApplicationAndSupportTheEffectiveType) {
    FakeDAWDriver driver;
    EXPECT_FALSE(driver.isRunning());
    auto app = std::make_shared<platform::FakeRunningApplication>();
    driver.answers.runningApplication = app;
    EXPECT_TRUE(driver.isRunning());
    // The driver still holds the application object. Its terminated flag alone makes the driver
    // count as not running.
    app->terminated = true;
    EXPECT_FALSE(driver.isRunning());

    driver.answers.supportsType = [](PluginType type) { return type == PluginType::instrument; };
    AudioPlugin plugin{.name = "Synth", .detectedType = PluginType::effect};
    EXPECT_FALSE(driver.supports(plugin));
    // The chosen type wins over the detected one: the plug-in was detected as an effect, but is
    // now judged, and accepted, as an instrument.
    plugin.typeOverride = PluginType::instrument;
    EXPECT_TRUE(driver.supports(plugin));
}

TEST(SharedDriverOperationsTest, AFailureKeepsTheEditionsErrorAndWrapsAnyOther) {
    FakeDAWDriver driver;
    const InsertionFailure edition = InsertionFailure::from(
        std::make_exception_ptr(FakeDAWInsertionError({.message = "Slot introuvable.", .isPluginSpecific = true})),
        driver);
    // The cast checks that the concrete error type survives the trip through the exception
    // pointer, and not just its text.
    const auto* kept = dynamic_cast<const FakeDAWInsertionError*>(edition.error.get());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->message(), "Slot introuvable.");
    EXPECT_TRUE(kept->isPluginSpecific());

    const InsertionFailure plain =
        InsertionFailure::from(std::make_exception_ptr(std::runtime_error("socket")), driver);
    // A foreign exception is wrapped in the driver's own error, with the text of what() after the
    // driver's name.
    EXPECT_EQ(plain.error->message(), "Erreur de FakeDAW : socket");

    // The default driver turns any error into its own, even another driver's.
    const InsertionFailure fromNoDriver =
        InsertionFailure::from(std::make_exception_ptr(std::runtime_error("x")), NoDAWDriver());
    EXPECT_EQ(fromNoDriver.error->message(), QString::fromUtf8("Aucun pilote de DAW configuré."));
}

TEST(SharedDriverOperationsTest, OptionalCategoriesDifferInAnyField) {
    const NativeOptionalCategory m4l{"m4l", "Max for Live", "cube", "Appareils Max for Live.", false};
    NativeOptionalCategory other = m4l;
    EXPECT_EQ(m4l, other);
    other.help = "Autre aide.";
    EXPECT_NE(m4l, other);
    // Goes back to an exact copy, so that the next comparison differs in this one field and not in
    // the help text too.
    other = m4l;
    other.shownByDefault = true;
    EXPECT_NE(m4l, other);
    // The flag has to take part in the hash as well, or these two would give the same value.
    EXPECT_NE(qHash(m4l), qHash(other));
}

} // namespace
