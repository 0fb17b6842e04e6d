/*
 * Checks what the app gets when no DAW is configured. NoDAWDriver answers questions with neutral
 * values such as null, an empty list or a generic title, and refuses no plug-in up front. The
 * refusal comes from its sessions, whose insert and clear calls throw. Both tests call a driver of
 * their own, and the configuration scope of the first supplies the app name.
 */
#include "OrvaneCore/model/NoDAWDriver.h"
#include "OrvaneCore/model/AudioPlugin.h"
#include "OrvaneCore/model/Orvane.h"
#include "tests/support/core/FakeDAWInsertionError.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orvane;

namespace {

// One text serves the driver's two messages and the error thrown by its sessions.
const QString notConfigured = QString::fromUtf8("Aucun pilote de DAW configuré.");

TEST(NoDAWDriverTest, AnswersEveryRequirementForNoDAW) {
    NoDAWDriver driver;
    Orvane::ConfigurationScope scope("LogicOrvane", std::make_shared<NoDAWDriver>());
    const AudioPlugin plugin{.name = "Comp"};

    EXPECT_EQ(driver.displayName(), "DAW");
    EXPECT_EQ(driver.shortName(), "DAW");
    EXPECT_EQ(driver.runningApplication(), nullptr);
    EXPECT_EQ(driver.notRunningMessage(), notConfigured);
    EXPECT_EQ(driver.installationSummary(), notConfigured);
    // The returned session is a temporary that lives until the end of this statement, so the raw
    // pointer is valid for the cast and must not be kept.
    EXPECT_NE(dynamic_cast<NoDAWDriver::Session*>(driver.makeSession(42, nullptr).get()), nullptr);
    // Any error, another driver's included.
    for (const std::exception_ptr& error : {std::make_exception_ptr(std::runtime_error("x")),
                                            std::make_exception_ptr(orvane::testing::FakeDAWInsertionError())})
        EXPECT_NE(dynamic_cast<const NoDAWDriver::Unsupported*>(driver.insertionError(error).get()), nullptr);
    EXPECT_FALSE(driver.confirmStereoPlaceholder());
    EXPECT_TRUE(driver.stripCleanups().isEmpty());
    EXPECT_EQ(driver.diagnosticMenuTitle(), "Exporter le diagnostic");
    EXPECT_EQ(driver.diagnosticTitle(), "Diagnostic");
    EXPECT_EQ(driver.diagnosticReport(42), "");
    EXPECT_EQ(driver.languageSummary(std::nullopt, true), "?");
    EXPECT_TRUE(driver.diagnosticHeaderLines("fr").isEmpty());
    EXPECT_EQ(driver.nativeCatalog(), nullptr);
    EXPECT_EQ(driver.visualCapture(), nullptr);
    EXPECT_EQ(driver.pluginSource(), nullptr);
    EXPECT_TRUE(driver.requiresAccessibility());
    // Built from the app name given to the scope above, so it would change with another edition.
    EXPECT_EQ(driver.diagnosticFileBaseName(), "LogicOrvane-diagnostic-AX");
    // No type is ruled out and none gets a label of the driver's own. A caller cannot learn from
    // these answers that insertion will fail.
    for (const PluginType type : PluginType::allCases) {
        EXPECT_TRUE(driver.supportsType(type));
        EXPECT_EQ(driver.typeLabel(type), std::nullopt);
    }
    EXPECT_TRUE(driver.canInsert(plugin));
    EXPECT_TRUE(driver.acceptsInEffectChain(plugin));
    EXPECT_TRUE(driver.slotChoices(plugin).isEmpty());
    EXPECT_FALSE(driver.isRunning());
}

TEST(NoDAWDriverTest, SessionsFailEveryCallWithTheNotConfiguredError) {
    NoDAWDriver driver;
    const std::unique_ptr<DAWSession> session = driver.makeSession(1, nullptr);
    // Has to return normally: an exception here would end the test before insert is tried.
    session->logEnvironment();
    try {
        session->insert(InsertionRequest("Comp", "Acme", PluginType::effect, "k"));
        // Reached when insert returns. Without it, a session that quietly did nothing would pass
        // the test.
        FAIL() << "insert succeeded";
    } catch (const DAWInsertionError& error) {
        EXPECT_EQ(error.message(), notConfigured);
        // The error blames neither the plug-in nor the user and names no menu items or mono track,
        // so a handler reading these answers is led to no remedy tied to one plug-in.
        EXPECT_FALSE(error.isPluginSpecific());
        EXPECT_TRUE(error.menuItems().isEmpty());
        EXPECT_EQ(error.monoTrackPluginName(), std::nullopt);
        EXPECT_FALSE(error.suggestsInterfaceAnalysis());
        EXPECT_FALSE(error.isCancelledByUser());
    }
    EXPECT_THROW(session->clear(StripCleanup::all), NoDAWDriver::Unsupported);
}

} // namespace
