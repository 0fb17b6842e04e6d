/*
 * Exercises the capture sheet as a user would, through its named child widgets and key presses,
 * against a service whose collaborators are fakes. The fixture scans five plugins and opens a
 * sheet; a test then clicks, or changes the service through its setters, and reads back texts,
 * visibility and the batches that were recorded. The sheet follows the service at a later turn of
 * the event loop, so a test has to settle between changing the service and reading the sheet.
 * Layout is checked too, in actual pixels, for long results.
 */
#include "OrvaneCore/capture/ui/CaptureSheet.h"

#include "platform/ui/DarkPalette.h"
#include "tests/OrvaneCore/capture/CaptureSheetServices.h"
#include "tests/support/core/PluginFixture.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <gtest/gtest.h>

using namespace orvane;
using orvane::testing::PluginFixture;

namespace {

AudioPlugin native(const QString& name) {
    return AudioPlugin{.id = name, .name = name, .manufacturer = "Apple", .isNativeDAWPlugin = true};
}

// The services come from a base class and the sheet is a member of this one, so the sheet is
// destroyed before the objects it points to.
class CaptureSheetTest : public ::testing::Test, protected orvane::testing::CaptureSheetServices {
protected:
    // The member echo is initialised before this body runs, so the same plugin can be both scanned
    // and marked for capture through the DAW.
    CaptureSheetTest() {
        platform::DarkPalette::install(*qApp);
        library.setScannedPlugins({echo, PluginFixture::au("Delay", "Acme"), PluginFixture::vst3("Reverb", "Bolt"),
                                   native("Channel EQ"), native("Space Designer")});
        service.markForDAWCapture(echo);
        dawCapture->unavailable = {"native-channel-eq"};
        dawCapture->version = "11.1";
    }

    // Replaces any earlier sheet. The new one is fully built before the old one is deleted, and
    // pointers obtained from part() on the old sheet are dangling afterwards. The event turn lets
    // the shown sheet lay itself out before its sizes are read.
    CaptureSheet& open(CaptureSheetRequest request = {}) {
        sheet = std::make_unique<CaptureSheet>(
            library, std::move(request),
            CaptureSheet::Collaborators{.thumbnails = &thumbnails,
                                        .service = &service,
                                        .permission = ScreenCapturePermission(screen, workspace)});
        sheet->show();
        QCoreApplication::processEvents();
        return *sheet;
    }
    // Gives null when no child of that type bears the name. text() and shown() dereference the
    // result directly, so they need names that exist in the sheet.
    template <typename T = QWidget> T* part(const char* name) const { return sheet->findChild<T*>(name); }
    QString text(const char* name) const { return part<QLabel>(name)->text(); }
    bool shown(const char* name) const { return part(name)->isVisible(); }
    // Sent straight to the sheet and handled before the call returns, so the outcome does not
    // depend on which child has the focus.
    void press(Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(sheet.get(), &event);
    }
    // The first turn runs the redraw that a change in the service has queued; the second takes the
    // events which that redraw posts in its turn, such as layout requests.
    void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // Settles even when no picture is wanted, and some tests rely on that to bring the sheet up to
    // date. The picture itself is saved only when ORVANE_SHOTS_DIR names a folder.
    void shoot(const char* name) {
        settle();
        if (const QString shots = qEnvironmentVariable("ORVANE_SHOTS_DIR"); !shots.isEmpty()) {
            EXPECT_TRUE(sheet->grab().save(QDir(shots).filePath(QString(name) + ".png")));
        }
    }

    const AudioPlugin echo = PluginFixture::au("Echo", "Acme");
    std::unique_ptr<CaptureSheet> sheet;
};

} // namespace

TEST_F(CaptureSheetTest, TheIdleSheetOffersBothBatchesAndItsResets) {
    open();
    EXPECT_EQ(sheet->width(), 700);
    EXPECT_EQ(text("title"), "Capturer automatiquement les visuels");
    EXPECT_FALSE(shown("hiddenNote"));
    EXPECT_FALSE(shown("permissionBanner"));
    EXPECT_TRUE(shown("options"));
    EXPECT_FALSE(shown("progress"));
    EXPECT_TRUE(shown("resetFailed"));
    EXPECT_TRUE(shown("retryOutside"));
    EXPECT_EQ(part<QPushButton>("retryOutside")->text(), "Retenter hors Logic");
    EXPECT_TRUE(shown("dawSection"));
    EXPECT_TRUE(shown("unavailable"));
    // The count adds both groups of the caption below: 2 native plugins and 3 third-party ones.
    EXPECT_EQ(part<QPushButton>("dawStart")->text(), "Capturer via Logic Pro (5)");
    EXPECT_EQ(text("dawCaption"), "2 plugins natifs sans image, 3 plugins tiers en échec hors Logic.");
    EXPECT_EQ(part<QPushButton>("start")->text(), "Démarrer (2)");
    EXPECT_TRUE(part<QPushButton>("start")->isDefault());
    EXPECT_FALSE(shown("stop"));
    shoot("capture-sheet");

    // Each control writes into the service; the sheet redraws at the next turn.
    part<QSlider>("settleDelay")->setValue(5);
    // The slider counts half seconds, so 5 stands for 2.5 s and, further down, 16 for 8 s. The
    // service has the new value at once, while the label still reads 2.0 s until the next turn.
    EXPECT_EQ(service.settleDelay(), 2.5);
    EXPECT_EQ(text("settleDelayValue"), "2.0 s");
    settle();
    EXPECT_EQ(text("settleDelayValue"), "2.5 s");
    part<QSlider>("dawSettleDelay")->setValue(16);
    EXPECT_EQ(service.dawSettleDelay(), 8.0);
    part<QPushButton>("resetFailed")->click();
    part<QPushButton>("retryOutside")->click();
    settle();
    EXPECT_TRUE(service.failedKeys().isEmpty());
    EXPECT_TRUE(service.dawFallbackKeys().isEmpty());
    // Asks whether the button would show within its sheet, whatever the state of the window
    // itself.
    EXPECT_FALSE(part("resetFailed")->isVisibleTo(sheet.get()));
    part<QPushButton>("reallow")->click();
    settle();
    EXPECT_FALSE(shown("unavailable"));
}

// Hiding the manufacturer Bolt takes Reverb out of the DAW batch, whose third-party part falls
// from 3 to 2; the two natives and the two plugins of the direct batch stay.
TEST_F(CaptureSheetTest, TheStartButtonsHandTheirListsOver) {
    hidden.setManufacturer(true, "Bolt");
    open();
    EXPECT_EQ(text("hiddenNote"), "Plugins visibles uniquement — 1 plugin masqué non concerné (leurs visuels sont "
                                  "conservés).");
    // Return reaches the "start" button because it is the sheet's default one.
    press(Qt::Key_Return);
    // Guards the call to first() below, which needs a non-empty list.
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs.first().size(), 2);
    part<QPushButton>("dawStart")->click();
    ASSERT_EQ(dawCapture->batchRequests.size(), 1);
    EXPECT_EQ(dawCapture->batchRequests.first().natives.size(), 2);
    EXPECT_EQ(dawCapture->batchRequests.first().thirdParty.size(), 2);
    EXPECT_EQ(dawCapture->batchRequests.first().hiddenNote, "1 plugin masqué non concerné");

    // A manufacturer with nothing to capture out of process, once that run is over.
    service.setRunning(false);
    open({.manufacturer = QString("Bolt")});
    // Bolt's one scanned plugin is still hidden, so neither way of capturing has anything to
    // offer.
    EXPECT_EQ(part<QPushButton>("start")->text(), "Démarrer (0)");
    EXPECT_FALSE(part<QPushButton>("start")->isEnabled());
    EXPECT_FALSE(shown("dawSection"));
    // With no run in progress Escape closes the sheet; the next test shows that it cancels instead
    // while one is running.
    press(Qt::Key_Escape);
    EXPECT_FALSE(sheet->isVisible());
}

// The state of a run is written directly into the service, as if something other than this sheet
// had started it. The sheet must pick it up, leaving "stop" as its one action.
TEST_F(CaptureSheetTest, ARunStartedElsewhereShowsItsProgressAndOnlyStops) {
    open();
    service.setLastMessage(QString("Terminé"));
    service.setMode(VisualCaptureService::Mode::daw);
    // Copies of a task share their cancelled state: the service receives a copy, and this one
    // tells later whether the sheet cancelled it.
    const CaptureTask task;
    service.setTask(task);
    service.setRunning(true);
    service.setTotal(4);
    service.setProcessed(2);
    service.setSucceeded(1);
    service.setCurrentName(QString("Echo"));
    settle();
    EXPECT_FALSE(shown("options"));
    EXPECT_FALSE(shown("dawSection"));
    EXPECT_TRUE(shown("progress"));
    EXPECT_EQ(text("progressLabel"), "Capture Logic Pro : 2 / 4");
    EXPECT_EQ(text("currentName"), "Capture de « Echo »…");
    // French uses the singular for zero, hence "0 échec" here and "2 échecs" further down.
    EXPECT_EQ(text("failed"), "0 échec");
    EXPECT_FALSE(shown("results"));
    // The message set before the run is held back while it lasts and comes back once the run has
    // ended.
    EXPECT_FALSE(shown("lastMessage"));
    EXPECT_TRUE(shown("stop"));
    EXPECT_FALSE(shown("start") || shown("close"));

    service.setFailed(2);
    service.appendResult("Echo", true, "visuel enregistré");
    service.appendResult("Space <b>Designer</b>", false, "Fenêtre de capture introuvable.");
    settle();
    EXPECT_EQ(text("failed"), "2 échecs");
    EXPECT_TRUE(shown("results"));
    // The list grows with its rows, every one in view, up to its limit.
    const QWidget* viewport = part<QScrollArea>("results")->viewport();
    EXPECT_GE(viewport->height(), part("resultRows")->heightForWidth(viewport->width()));
    shoot("capture-sheet-running");
    for (int i = 0; i < 8; ++i)
        service.appendResult(QString("Delay %1").arg(i), true, "visuel enregistré");
    settle();
    // Ten rows by now, the two above and these eight, which is more than fits, so the height stops
    // at the limit and the rest scrolls.
    EXPECT_EQ(part("results")->height(), 160);

    // Escape cancels the run's task and keeps the sheet; so does "Arrêter".
    press(Qt::Key_Escape);
    EXPECT_TRUE(task.isCancelled());
    EXPECT_TRUE(sheet->isVisible());
    // A fresh task is needed, since the first is already cancelled and could not show what the
    // button does.
    const CaptureTask next;
    service.setTask(next);
    part<QPushButton>("stop")->click();
    EXPECT_TRUE(next.isCancelled());
    EXPECT_TRUE(sheet->isVisible());
    service.setRunning(false);
    settle();
    EXPECT_TRUE(shown("options"));
    EXPECT_EQ(text("lastMessage"), "Terminé");
}

// The messages range from plain sentences to an identifier without a single space, which cannot be
// wrapped between words and would push the row wider than the list if it were not broken inside.
TEST_F(CaptureSheetTest, LongResultsStayWithinTheListsWidth) {
    open();
    service.setMode(VisualCaptureService::Mode::daw);
    service.setRunning(true);
    service.appendResult("Ultrabeat", false,
                         "absent des menus de cette version de Logic (renommé ou retiré ?) — marqué indisponible");
    service.appendResult("Space Designer", false,
                         "insertion impossible : le menu des plug-ins de la tranche « Piste test Orvane » ne s'est "
                         "pas ouvert après trois essais, le plug-in n'a pas été inséré");
    service.appendResult("Drum Machine Designer Extended Edition Pro", true,
                         "Captured OK (1124×786 px, fenêtre n°4194320, « Drum Machine Designer » (pid 22745), "
                         "1124×786, niveau 0, ouverte via le bouton « open »)");
    service.appendResult("Echo", true,
                         "Captured OK (Sans_espaces_un_très_long_identifiant_de_fenêtre_qui_ne_se_"
                         "coupe_nulle_part_dans_le_texte_du_résultat_de_la_capture)");
    // Appended while the sheet is open, and on a sheet opened over them.
    for (const bool reopened : {false, true}) {
        // The second pass opens a new sheet on the same service, which still holds the four
        // results. Their rows are then laid out while the sheet is being built, not added to one
        // already on screen.
        SCOPED_TRACE(reopened ? "reopened" : "open");
        if (reopened)
            open();
        shoot(reopened ? "capture-sheet-long-results-reopened" : "capture-sheet-long-results");
        EXPECT_EQ(sheet->width(), 700);
        const QWidget* rows = part("resultRows");
        const QWidget* viewport = part<QScrollArea>("results")->viewport();
        const int listWidth = viewport->width();
        EXPECT_LE(rows->width(), listWidth);
        // Under the list's limit every wrapped line is in view.
        EXPECT_GE(viewport->height(), rows->heightForWidth(listWidth));
        const QList<QLabel*> messages = rows->findChildren<QLabel*>("resultMessage");
        ASSERT_EQ(messages.size(), 4);
        for (const QLabel* message : messages) {
            SCOPED_TRACE(message->text().toStdString());
            // Takes the label's last pixel column in the coordinates of the rows: a label 400 wide
            // starting at x = 100 ends at 499, which fits a list at least 500 wide.
            EXPECT_LE(message->mapTo(rows, QPoint(message->width() - 1, 0)).x(), listWidth - 1);
            // Wrapped, as tall as its text at its width, and whole in its tooltip.
            EXPECT_GE(message->height(), message->heightForWidth(message->width()));
            EXPECT_EQ(message->toolTip(), message->text());
        }
        // A name too long for its third of the list is elided, whole in its tooltip; a short one is not.
        const QList<QLabel*> names = rows->findChildren<QLabel*>("resultName");
        ASSERT_EQ(names.size(), 4);
        // The children come back in the order they were added, so index 2 is the third result
        // appended and index 0 the first.
        EXPECT_TRUE(names[2]->text().endsWith(QChar(0x2026)));
        EXPECT_EQ(names[2]->toolTip(), "Drum Machine Designer Extended Edition Pro");
        EXPECT_EQ(names[0]->text(), "Ultrabeat");
        EXPECT_TRUE(names[0]->toolTip().isEmpty());
    }
}

TEST_F(CaptureSheetTest, TheBannerShowsWithoutThePermissionAndAllowOpensTheSettings) {
    screen.granted = false;
    open();
    EXPECT_TRUE(shown("permissionBanner"));
    shoot("capture-sheet-permission");
    // Nothing grants the request yet, so the click ends in the Settings being opened and the
    // banner stays.
    part<QPushButton>("allow")->click();
    EXPECT_FALSE(workspace.openedUrls.isEmpty());
    EXPECT_TRUE(shown("permissionBanner"));
    // Now the request itself succeeds, and the banner must go within the click, without a further
    // turn of the event loop.
    screen.grantsOnRequest = true;
    part<QPushButton>("allow")->click();
    EXPECT_FALSE(shown("permissionBanner"));
}
