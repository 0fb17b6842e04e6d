// The driver's menu-bar commands against the simulated Logic's menus nested in submenus and with
// a disabled command, and what Logic records of the commands pressed.

#include "LogicOrvane/driver/LogicProDriver.h"
#include "platform/InputSynth.h"
#include "platform/ax/Node.h"
#include "tests/LogicOrvane/driver/LogicDriverFixture.h"
#include "tests/sim/RuntimeFolder.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::logic;
using orvane::logic::testing::LogicDriverFixture;
using orvane::sim::logic::LogicProject;
using orvane::sim::logic::SimulatedLogic;
using Language = orvane::sim::logic::LogicTexts::Language;

namespace {

// A test must call startWith before it touches the driver: the driver stays empty until then,
// since the simulated Logic it talks to depends on the project each test picks.
class LogicMenusOnSimulatedLogicTest : public ::testing::Test, protected LogicDriverFixture {
protected:
    // The language preference is set before the driver is built. The same pid names the simulated
    // application, the receiver of posted input and the driver's target, so presses and clicks
    // made through the driver end up at this one Logic.
    void startWith(LogicProject project) {
        prefer("fr");
        logic = std::make_unique<SimulatedLogic>(std::move(project), pid, clock);
        accessibility.addApplication(logic->application());
        synth.addReceiver(pid, *logic);
        // Each message is kept as its level, a colon and the text, so a test can compare the whole
        // journal with plain strings such as "info: Menu Piste › …".
        driver.emplace(
            pid, [this](LogLevel level, const QString& text) { journal << level.rawValue() + ": " + text; },
            LogicServices{defaults, queue, clock, workspace, paths, prompter, synth});
    }

    sim::RuntimeFolder runtime;
    // Declared, like the journal, before the driver that is given it: members are destroyed in
    // reverse order, so both outlive the driver.
    platform::InputSynth synth{clock};
    QStringList journal;
    std::optional<LogicProDriver> driver;
};

TEST_F(LogicMenusOnSimulatedLogicTest, ATrackCommandOneSubmenuDownIsPressedAndNeitherDeeperNorWindowOnesAre) {
    startWith(LogicProject::demo(Language::fr));
    logic->setMenuLayout(SimulatedLogic::MenuLayout::nested);
    // The language summary is read from the driver because the warnings below quote it.
    const QString language = driver->labels().language().summary;

    EXPECT_EQ(driver->pressTrackMenuItem(LogicLabel::newSoftwareInstrumentTrack), std::nullopt);
    // A press returns nothing on success and the message on failure. A missing track command is
    // named by its English label, a missing window command by its French one, while the journal
    // warnings use the English label for both.
    EXPECT_EQ(driver->pressTrackMenuItem(LogicLabel::deleteTrack), "« Delete Track » introuvable dans le menu Track");
    EXPECT_EQ(driver->pressMenuBarItem(LogicLabel::windowMenu, LogicLabel::openMainWindow),
              "« Ouvrir la fenêtre principale » introuvable dans le menu « Fenêtre »");
    EXPECT_EQ(journal, (QStringList{"info: Menu Piste › « Nouvelle piste d’instrument logiciel ».",
                                    "warning: Libellé « Delete Track » introuvable : langue de Logic = " + language +
                                        " ? Éléments vus : Plus · Autres · Créer une pile de pistes….",
                                    "warning: Libellé « Open Main Window » introuvable : langue de Logic = " +
                                        language + " ? Éléments vus : Plus · Ouvrir la table de mixage."}));
    // Only the press that succeeded is recorded; the two failed searches ran no command in Logic.
    EXPECT_EQ(logic->project().commands, QStringList{"track/newSoftwareInstrumentTrack"});

    // Back to the shipped layout, every command is at the top again and each press is recorded.
    logic->setMenuLayout(SimulatedLogic::MenuLayout::flat);
    // The layout changed under a running driver, which finds the command without being rebuilt.
    EXPECT_EQ(driver->pressTrackMenuItem(LogicLabel::deleteTrack), std::nullopt);
    EXPECT_EQ(driver->pressMenuBarItem(LogicLabel::windowMenu, LogicLabel::openMainWindow), std::nullopt);
    // The record accumulates, so the press made in the nested layout still comes first.
    EXPECT_EQ(logic->project().commands,
              (QStringList{"track/newSoftwareInstrumentTrack", "track/deleteTrack", "window/openMainWindow"}));
}

TEST_F(LogicMenusOnSimulatedLogicTest, DeleteTrackIsDisabledWithoutASelectionAndNeverPressed) {
    LogicProject project = LogicProject::demo(Language::fr);
    // Zero stands for no selected track. It has to be set before startWith, which hands the
    // project over to the simulated Logic.
    project.selected = 0;
    startWith(project);
    // A command that is found but disabled gets its own message, distinct from the "introuvable"
    // one.
    EXPECT_EQ(driver->pressTrackMenuItem(LogicLabel::deleteTrack),
              "« Supprimer la piste » est désactivé dans le menu Piste");
    // Two separate checks: no press reached the menu item, and no command ran.
    EXPECT_FALSE(logic->log().contains("press menu/track/deleteTrack AXPress"));
    EXPECT_TRUE(logic->project().commands.isEmpty());

    // Once a track is selected it can be deleted.
    const auto header = AXNode(logic->node("track/2/header")->element()).frame();
    ASSERT_TRUE(header);
    // The click on the header of track 2 has to change the selection in the project; the assertion
    // stops the test if it did not, since the deletion below depends on it.
    driver->postMouseClick(header->center());
    ASSERT_EQ(logic->project().selected, 2);
    EXPECT_EQ(driver->pressTrackMenuItem(LogicLabel::deleteTrack), std::nullopt);
    EXPECT_EQ(logic->project().commands, QStringList{"track/deleteTrack"});
}

TEST_F(LogicMenusOnSimulatedLogicTest, APressLogicAcknowledgesLateIsDoneAndLogicRanIt) {
    startWith(LogicProject::demo(Language::fr));
    // Both late answers are arranged before the presses they apply to.
    logic->acknowledgeLate("menu/track/newSoftwareInstrumentTrack", "AXPress");
    logic->acknowledgeLate("menu/window/openMainWindow", "AXPress");
    EXPECT_EQ(driver->pressTrackMenuItem(LogicLabel::newSoftwareInstrumentTrack), std::nullopt);
    EXPECT_EQ(driver->pressMenuBarItem(LogicLabel::windowMenu, LogicLabel::openMainWindow), std::nullopt);
    EXPECT_EQ(journal, (QStringList{"info: Menu Piste › « Nouvelle piste d’instrument logiciel ».",
                                    "info: Menu Fenêtre › « Ouvrir la fenêtre principale »."}));
    // Each command appears once, so a late answer neither counts as a failure nor makes the driver
    // run the command a second time.
    EXPECT_EQ(logic->project().commands, (QStringList{"track/newSoftwareInstrumentTrack", "window/openMainWindow"}));
}

} // namespace
