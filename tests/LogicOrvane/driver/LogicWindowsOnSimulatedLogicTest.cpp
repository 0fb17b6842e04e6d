// The driver's clean-up before a gesture against the simulated Logic: a pop-up menu left open,
// closed with Escape or not at all, and the floating windows closed through their close buttons.

#include "LogicOrvane/driver/LogicProDriver.h"
#include "platform/InputSynth.h"
#include "tests/LogicOrvane/driver/LogicDriverFixture.h"
#include "tests/sim/RuntimeFolder.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace orvane;
using namespace orvane::logic;
using namespace std::chrono_literals;
using orvane::logic::testing::LogicDriverFixture;
using orvane::sim::logic::SimulatedLogic;
using Language = orvane::sim::logic::LogicTexts::Language;

namespace {

// Starts each test with four extra windows over the main one, opened so that plug-in windows and
// windows to be kept alternate. Front to back they are the untitled window, Channel EQ, the second
// project and Compressor.
class LogicWindowsOnSimulatedLogicTest : public ::testing::Test, protected LogicDriverFixture {
protected:
    void SetUp() override {
        start(Language::fr, "fr");
        synth.addReceiver(pid, *logic);
        driver.emplace(
            pid, [this](LogLevel level, const QString& text) { journal << level.rawValue() + ": " + text; },
            LogicServices{defaults, queue, clock, workspace, paths, prompter, synth});
        logic->openPluginWindow("Compressor");
        logic->showWindow(SimulatedLogic::ExtraWindow::secondProject);
        logic->openPluginWindow("Channel EQ");
        logic->showWindow(SimulatedLogic::ExtraWindow::untitled);
    }

    sim::RuntimeFolder runtime;
    platform::InputSynth synth{clock};
    QStringList journal;
    std::optional<LogicProDriver> driver;
};

TEST_F(LogicWindowsOnSimulatedLogicTest, PluginWindowsCloseAndTheOtherProjectAndAWindowWithoutCloseButtonStay) {
    const QStringList before = logic->windowHandles();
    // The main window is not among these handles: the four are the windows opened in SetUp.
    ASSERT_EQ(before.size(), 4);
    EXPECT_EQ(driver->closePluginWindows(), 2);
    EXPECT_TRUE(logic->log().contains("close Compressor"));
    EXPECT_TRUE(logic->log().contains("close Channel EQ"));
    // The other project (front to back: the untitled window, then it) stays open.
    EXPECT_EQ(logic->windowHandles(), (QStringList{before[0], before[2]}));
    EXPECT_TRUE(logic->node("window/main"));
    // The count covers windows really closed, so a second call finds no plug-in window and returns
    // 0.
    EXPECT_EQ(driver->closePluginWindows(), 0);
    EXPECT_TRUE(journal.isEmpty());
}

TEST_F(LogicWindowsOnSimulatedLogicTest, APopUpMenuLeftOpenIsClosedWithOneEscapeBeforeTheWindows) {
    // With no menu open the call goes straight to the windows: it returns the two plug-in windows
    // closed and sends no key.
    EXPECT_EQ(driver->closeOpenMenu(), 2);
    EXPECT_TRUE(journal.isEmpty());
    EXPECT_TRUE(synth.log().isEmpty());

    logic->openPluginWindow("Compressor");
    logic->showPopUpMenu({"Copier", "Coller"});
    const auto start = clock.now();
    EXPECT_EQ(driver->closeOpenMenu(), 1);
    EXPECT_FALSE(logic->node("popUp"));
    // The menu is gone at the first check, 50 ms after Escape; the other 150 ms are the step's
    // pause.
    EXPECT_EQ(clock.now() - start, 50ms + 150ms);
    // One Escape leaves two entries in the synthesizer's log.
    EXPECT_EQ(synth.log().size(), 2);
    EXPECT_EQ(journal, QStringList{"info: Menu de Logic resté ouvert : fermeture (Échap)."});
}

TEST_F(LogicWindowsOnSimulatedLogicTest, AMenuEscapeDoesNotCloseGetsEscapeTwicePerStepAndAWarningEach) {
    logic->setEscapeClosesMenus(false);
    // With nothing open a single Escape is checked once and not sent again.
    auto start = clock.now();
    driver->sendEscape();
    EXPECT_EQ(clock.now() - start, 50ms);
    EXPECT_EQ(synth.log().size(), 2);
    EXPECT_TRUE(journal.isEmpty());

    logic->showPopUpMenu({"Copier"});
    start = clock.now();
    // The menu that stays open does not stop the clean-up: both plug-in windows from SetUp are
    // still closed and counted.
    EXPECT_EQ(driver->closeOpenMenu(), 2);
    EXPECT_TRUE(logic->node("popUp"));
    // Two steps of 950 ms, 1.9 s in all: a stubborn menu costs 800 ms per step instead of 50 ms.
    EXPECT_EQ(clock.now() - start, 2 * (800ms + 150ms));
    // Two entries from the single Escape above, then two steps with two Escapes each, at two
    // entries per Escape: 2 + 8.
    EXPECT_EQ(synth.log().size(), 2 + 8);
    EXPECT_EQ(logic->log().count("escape ignored"), 4);
    EXPECT_EQ(journal, (QStringList{"info: Menu de Logic resté ouvert : fermeture (Échap).",
                                    "warning: Menu de Logic toujours ouvert après Échap.",
                                    "warning: Menu de Logic toujours ouvert après Échap."}));
}

} // namespace
