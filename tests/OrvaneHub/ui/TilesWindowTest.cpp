/*
 * Drives the real Qt widgets of the Hub, the tiles window and the settings form, on top of the
 * fixture's model. Input goes in as clicks or as direct changes to the model, and the tests check
 * that the other side follows. Launches advance only as the test runs the fixture's queue and
 * completes the workspace's openings, so the states in between can be observed.
 */
#include "tests/OrvaneHub/HubFixture.h"

#include "OrvaneHub/ui/SettingsForm.h"
#include "OrvaneHub/ui/TileView.h"
#include "OrvaneHub/ui/TilesWindow.h"
#include "platform/ui/DarkPalette.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace orvane;
using namespace orvane::hub;
using namespace orvane::hub::testing;

namespace {

class TilesWindowTest : public HubFixture {
protected:
    void SetUp() override { platform::DarkPalette::install(*qApp); }
    // Writes the window's picture when ORVANE_SHOTS_DIR names a folder, for the look check.
    void shoot(QWidget& widget, const QString& name) {
        // Unset and empty read the same here, so an ordinary run writes no pictures.
        const QString folder = qEnvironmentVariable("ORVANE_SHOTS_DIR");
        if (!folder.isEmpty()) {
            QCoreApplication::processEvents(); // let the layouts follow the last change
            QDir().mkpath(folder);
            widget.grab().save(QDir(folder).filePath(name));
        }
    }
    // isVisibleTo() asks whether a label would show along with the window, so labels hidden by the
    // current state are left out even when the window itself is not on screen.
    QStringList texts(QWidget& window) {
        QStringList result;
        for (QLabel* label : window.findChildren<QLabel*>())
            if (label->isVisibleTo(&window) && !label->text().isEmpty())
                result.append(label->text());
        return result;
    }
};

TEST_F(TilesWindowTest, ShowsOneTilePerInstalledDAWAndRescansWhenShown) {
    install(applications(), "Logic Pro", "com.apple.logic10", "11.2");
    install(applications(), "LogicOrvane", "org.orvane.LogicOrvane");
    const QString live = install(applications(), "Ableton Live 12 Suite", "com.ableton.live", "12.1.5");
    run(7, "com.ableton.live", live, false);
    TilesWindow window(model());
    EXPECT_EQ(window.objectName(), "tiles");
    EXPECT_EQ(window.minimumSize(), QSize(540, 360));
    // The test never refreshes the model before this, so the two tiles checked next come from the
    // scan made on showing.
    window.show();
    ASSERT_EQ(window.tiles().size(), 2);
    EXPECT_EQ(window.tiles()[0]->status().member.id, "logic");
    EXPECT_EQ(window.tiles()[1]->status().member.id, "ableton");
    EXPECT_EQ(window.tiles()[1]->status().isDAWRunning(), true);
    TileView* first = window.tiles()[0];
    // A rescan keeps each member's tile.
    model().refresh();
    // Compares pointers: the widget must be the same object, not an equal new one.
    EXPECT_EQ(window.tiles()[0], first);

    model().post(HubMessage::Level::warning, "Mode automatique : Ableton Live s'est ouvert. AbletonOrvane n'est pas "
                                             "installée. Installez-la dans le dossier Applications.");
    EXPECT_TRUE(texts(window).contains("Mode manuel"));
    shoot(window, "tiles.png");

    QTest::mouseClick(first, Qt::LeftButton);
    // Checked before the queue runs: the click marks the member as launching at once, while the
    // opening itself is still pending.
    EXPECT_TRUE(model().launching().contains("logic"));
    queue.runPending();
    // Completing one opening can queue the next step, so the queue is run again after each until
    // nothing is left to finish. Here that covers Logic Pro, then its edition, and the final
    // message names both.
    while (workspace.finishOpening())
        queue.runPending();
    EXPECT_EQ(model().message()->text, "Logic Pro 11.2 ouvert. LogicOrvane 1.0 ouverte.");
}

TEST_F(TilesWindowTest, WithoutAnInstalledDAWTheEmptyStateNamesTheFamily) {
    TilesWindow window(model());
    window.show();
    EXPECT_TRUE(window.tiles().isEmpty());
    const QStringList shown = texts(window);
    EXPECT_TRUE(shown.contains("Aucun DAW de la famille installé"));
    EXPECT_TRUE(shown.contains("Non installé : Logic Pro, Ableton Live"));
    model().post(HubMessage::Level::info, "Diagnostic enregistré sur le Bureau : OrvaneHub-diagnostic.txt");
    shoot(window, "tiles-empty.png");
    model().clearMessage();
    EXPECT_FALSE(texts(window).contains("Diagnostic enregistré sur le Bureau : OrvaneHub-diagnostic.txt"));
}

TEST_F(TilesWindowTest, TheSettingsFollowTheModelBothWays) {
    loginItems.currentStatus = platform::LoginItemStatus::requiresApproval;
    SettingsForm form(model());
    form.show();
    EXPECT_EQ(form.width(), SettingsForm::formWidth);
    const auto boxes = form.findChildren<QCheckBox*>();
    // The order is relied on below: 0 is the automatic mode, 1 opens the DAW on a click, 2 is the
    // launch at login.
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_TRUE(boxes[2]->isChecked()); // on while approval is pending
    QPushButton* settings = form.findChild<QPushButton*>();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->text(), "Ouvrir Réglages Système");
    settings->click();
    EXPECT_EQ(loginItems.settingsOpened, 1);
    boxes[0]->click();
    EXPECT_TRUE(model().autoMode());
    // The other direction: nothing is clicked, yet the box must follow the model.
    model().setOpenDAWOnClick(false);
    EXPECT_FALSE(boxes[1]->isChecked());
    shoot(form, "settings.png");
}

} // namespace
