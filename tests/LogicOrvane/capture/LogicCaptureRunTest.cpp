// The batch capture inside Logic from its start to its end against scripted steps: the refusals
// and the confirmation on the main thread, the reuse-only run, the test track's creation and its
// outcomes, and the end's steps, journal lines and summary, on the virtual clock; and one whole run
// on the simulated Logic in process, through the insertion centre and the Logic driver, capturing
// two of its own plug-ins.
#include "LogicOrvane/capture/LogicCaptureRun.h"

#include "LogicOrvane/LogicDAWDriver.h"
#include "LogicOrvane/capture/CaptureTestTrack.h"
#include "LogicOrvane/capture/LegacyMenuDumpOnce.h"
#include "LogicOrvane/capture/LogicCaptureSession.h"
#include "LogicOrvane/capture/LogicCaptureSummary.h"
#include "LogicOrvane/capture/LogicCaptureTexts.h"
#include "LogicOrvane/capture/LogicDAWCaptureSession.h"
#include "LogicOrvane/capture/LogicPluginCapture.h"
#include "LogicOrvane/capture/LogicVisualCapture.h"
#include "LogicOrvane/capture/LogicWindowFinder.h"
#include "LogicOrvane/capture/StripStart.h"
#include "LogicOrvane/capture/TestTrackIdentity.h"
#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/LogicApp.h"
#include "LogicOrvane/driver/LogicNativeCatalog.h"
#include "OrvaneCore/capture/ScreenCapture.h"
#include "OrvaneCore/capture/ScreenCapturePermission.h"
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "family/CaptureActivity.h"
#include "platform/AppPaths.h"
#include "platform/InputSynth.h"
#include "platform/MainBundle.h"
#include "platform/SharedInstance.h"
#include "platform/fakes/BundleFixture.h"
#include "platform/fakes/FakeDistributedNotifications.h"
#include "platform/fakes/FakeScreenCapture.h"
#include "platform/fakes/FakeWindowList.h"
#include "sim/logic/LogicPainter.h"
#include "sim/logic/SimulatedLogic.h"
#include "tests/LogicOrvane/capture/LogicCaptureRunFixture.h"
#include "tests/LogicOrvane/capture/SimulatedLogicWindowList.h"
#include "tests/support/core/InsertionCenterHarness.h"
#include "tests/support/core/LibraryStores.h"
#include "tests/support/core/PluginFixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <mutex>
#include <ostream>
#include <stdexcept>
#include <thread>

namespace orvane::logic {
namespace {

using orvane::testing::PluginFixture;
using InsertionCenterHarnessToast = orvane::testing::InsertionCenterHarness::Toast;
using testing::builtIn;
using testing::created;
using testing::effect;
using testing::Script;

class LogicCaptureRunTest : public testing::LogicCaptureRunFixture {};

// In these wordings the captured and failed counts appear even at zero, while the other parts come
// only when their count is above zero. Zero takes the singular: « 0 capturé », « 0 échec ». The
// reused pictures stand in parentheses after the captures, printed as given even with 0 captured,
// and a cancelled batch opens with « Arrêté », followed by its reason if it has one.
TEST(LogicCaptureSummaryTest, WordsTheCountsInOrder) {
    EXPECT_EQ(
        (LogicCaptureSummary{.succeeded = 12, .failed = 1, .reused = 2, .surroundSkipped = 1, .ignored = 3}.text()),
        "Terminé : 12 capturés (dont 2 visuels repris d'une autre variante), 1 échec, 1 non capturable via "
        "Logic (surround), 3 ignorés.");
    EXPECT_EQ((LogicCaptureSummary{.stopReason = "Logic Pro a été fermé", .cancelled = true, .succeeded = 4}.text()),
              "Arrêté (Logic Pro a été fermé) : 4 capturés, 0 échec.");
    EXPECT_EQ((LogicCaptureSummary{.cancelled = true, .succeeded = 1}.text()), "Arrêté : 1 capturé, 0 échec.");
    EXPECT_EQ((LogicCaptureSummary{.failed = 2, .reused = 1, .surroundSkipped = 2, .ignored = 1}.text()),
              "Terminé : 0 capturé (dont 1 visuel repris d'une autre variante), 2 échecs, 2 non capturables via "
              "Logic (surround), 1 ignoré.");
}

// Each row also fails the checks that come after its own, so the message shown proves the order: a
// capture already running, an empty list, Accessibility, the screen permission, then Logic itself.
// The first row would qualify for all five.
TEST_F(LogicCaptureRunTest, RefusalsComeInOrderAndKeepTheHiddenNote) {
    const QString accessibilityMessage =
        "Autorisation « " + h.permission.settingName() + " » requise pour piloter Logic Pro.";
    const QString screenMessage =
        "Autorisation « Enregistrement de l'écran » requise pour capturer les fenêtres de Logic Pro.";
    const struct {
        const char* what;
        bool running;
        bool empty;
        bool trusted;
        bool screenGranted;
        bool logicRuns;
        QString message;
        LogLevel level;
        int screenRequests;
    } cases[] = {
        {"a capture running, empty list", true, true, false, false, false, "Une capture est déjà en cours.",
         LogLevel::warning, 0},
        {"empty list", false, true, false, false, false, "Aucun plugin à capturer via Logic Pro.", LogLevel::warning,
         0},
        {"Accessibility refused, no screen check", false, false, false, false, false, accessibilityMessage,
         LogLevel::error, 0},
        {"screen refused before Logic", false, false, true, false, false, screenMessage, LogLevel::error, 1},
        {"Logic not running", false, false, true, true, false, LogicApp::notRunningMessage(h.workspace),
         LogLevel::error, 0},
    };
    // Left waiting before the first row: a refused batch must not use up the note, so after five
    // refusals it can still be taken below.
    capture.logBatchRequest({}, {}, false, QStringLiteral("2 plugins masqués"));
    for (const auto& c : cases) {
        if (c.running)
            service.beginDAWRun(1);
        h.accessibility.setTrusted(c.trusted);
        screen.granted = c.screenGranted;
        screen.requests = 0;
        h.workspace.openedUrls.clear();
        h.workspace.running.clear();
        if (c.logicRuns)
            h.workspace.running.push_back(logicApp);
        // Declines the screen permission's explanation. Rows refused for another reason show no
        // alert and leave this answer unused, hence the clearing at the end of the loop: otherwise
        // it would answer a later prompt.
        h.prompter.answerButton(1);
        runner.runBatch(c.empty ? QList<AudioPlugin>{} : QList{effect("Verb")});
        h.queue.runPending();
        EXPECT_EQ(service.lastMessage(), c.message) << c.what;
        EXPECT_EQ(h.center.entries().back().level, c.level) << c.what;
        EXPECT_TRUE(h.toasts.back().message.endsWith(" — " + c.message)) << c.what;
        EXPECT_EQ(screen.requests, c.screenRequests) << c.what;
        EXPECT_EQ(!h.workspace.openedUrls.isEmpty(), !c.trusted && !c.running && !c.empty)
            << c.what << ": the settings open on a refused Accessibility only";
        if (c.running)
            service.endRun("fin");
        h.prompter.alertAnswers.clear();
    }
    // Only the screen permission's explanation was shown, never the confirmation.
    ASSERT_EQ(h.prompter.alerts.size(), 1u);
    EXPECT_TRUE(h.prompter.alerts[0].title.contains("Enregistrement de l'écran"));
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_EQ(capture.marks().takePendingHiddenNote(), "2 plugins masqués");
}

TEST_F(LogicCaptureRunTest, DeclinedConfirmationLosesTheNoteAndTouchesNothing) {
    // Unlike a refusal, the confirmation shows the note, and showing it uses it up even when the
    // answer is no.
    capture.logBatchRequest({}, {}, false, QStringLiteral("2 plugins masqués"));
    run({PluginFixture::au("Synth", "Acme").type(PluginType::instrument), effect("Verb")}, false);
    ASSERT_EQ(h.prompter.alerts.size(), 1u);
    // The second argument is true because the list holds an effect; the run of a lone instrument
    // further down expects false.
    EXPECT_EQ(h.prompter.alerts[0].text, LogicCaptureTexts::confirmationText(
                                             2, true, QStringLiteral("2 plugins masqués"), service.dawSettleDelay()));
    EXPECT_EQ(h.journal().back(), "Capture Logic Pro annulée.");
    EXPECT_FALSE(capture.marks().takePendingHiddenNote());
    EXPECT_FALSE(service.lastMessage());
    EXPECT_TRUE(calls().isEmpty());
}

TEST_F(LogicCaptureRunTest, SiblingPicturesAloneRunWithoutLogic) {
    const AudioPlugin verbStereo = effect("Verb (s)"), verbUp = effect("Verb (m->s)"),
                      verbSurround = effect("Verb (5->6)");
    const AudioPlugin echoStereo = effect("Echo (s)"), echoUp = effect("Echo (m->s)");
    const AudioPlugin lone = effect("Lone (m->s)");
    library = {verbStereo, verbUp, verbSurround, echoStereo, echoUp, lone};
    // Only Verb's stereo picture is really stored. The store is then told that Echo's exists too,
    // so Echo counts as having a pictured sibling and fails later, when that picture has to be
    // read.
    picture(verbStereo);
    // Echo's sibling has a picture that can no longer be read.
    thumbnails.setExisting({verbStereo.visualKey(), echoStereo.visualKey()});
    // Both permissions are refused so that the run can succeed only if it asks for neither: with a
    // pictured sibling for each plug-in, pictures are taken over without a confirmation or a step
    // in Logic.
    h.accessibility.setTrusted(false);
    screen.granted = false;

    const qsizetype start = h.journal().size();
    run({verbUp, echoUp, verbSurround});
    EXPECT_TRUE(h.prompter.alerts.empty());
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_EQ(screen.requests, 0);
    // Of three plug-ins, the two Verb variants take the stereo picture and Echo fails. That one
    // failure turns the journal line and the toast into warnings; without it the summary has no
    // failure part at all, as the next run shows.
    const QString summary = "Terminé : 2 visuels repris d'une autre variante, 1 échec.";
    const QStringList lines = journalFrom(start);
    EXPECT_EQ(lines.front(), "──── Capture via Logic Pro de 3 plugins : visuel d'une autre variante de la même "
                             "carte, Logic n'est pas utilisé.");
    EXPECT_EQ(lines.back(), summary);
    EXPECT_EQ(h.center.entries().back().level, LogLevel::warning);
    EXPECT_EQ(h.toasts.back(), (InsertionCenterHarnessToast{ToastStyle::warning, "Capture Logic Pro — " + summary}));
    EXPECT_EQ(service.lastMessage(), summary);
    ASSERT_EQ(service.results().size(), 3);
    EXPECT_EQ(std::tuple(service.results()[1].name, service.results()[1].succeeded, service.results()[1].message),
              std::tuple(QString("Echo (m->s)"), false, QString("visuel non repris")));
    EXPECT_TRUE(thumbnails.hasThumbnail(verbSurround));

    // The variant has a picture of its own by now and is still counted as taken over, not skipped.
    run({verbUp});
    EXPECT_EQ(h.journal().back(), "Terminé : 1 visuel repris d'une autre variante.");
    EXPECT_EQ(h.center.entries().back().level, LogLevel::success);

    // One plug-in without a pictured sibling sends the whole list to Logic.
    h.accessibility.setTrusted(true);
    screen.granted = true;
    // Declined, so that the question itself is the proof: the alert count goes from 0 to 1
    // although Verb alone would have needed no Logic.
    run({verbUp, lone}, false);
    EXPECT_EQ(h.prompter.alerts.size(), 1u);
}

TEST_F(LogicCaptureRunTest, ARunCreatesTheTestTrackThenEndsWhereItBegan) {
    // An open Browser gets closed for the run and reopened at the end, which is what the two
    // setBrowserOpen calls, 0 then 1, show below.
    script.browser = BrowserPanelState::open;
    // Left over from an earlier run: its value must be replaced, but its name has to survive among
    // the names seen.
    testTrack.setValue(QStringLiteral("Ancienne piste"));
    menuDump.markDone();
    const qsizetype start = h.journal().size();
    run({PluginFixture::au("Synth", "Acme").type(PluginType::instrument)});

    // The order carries the rules. The track is looked for again before the capture and once more
    // before the deletion, so that a rename does not lead to the wrong track. Plug-in windows
    // close before the deletion, the original track is selected only after it, with its place from
    // before the creation, 1 of 2, and the return to the start comes last, its final 1 asking for
    // the strip to be selected again.
    EXPECT_EQ(calls(), QStringList({"logEnvironment", "recordCaptureStart", "browserPanelState", "setBrowserOpen 0",
                                    "createTestTrack", "followTestTrackRename Inst 3 2 Batterie/Basse 3",
                                    "captureInLogic Synth", "closeOpenMenu", "closeBrowserIfOpen", "closePluginWindows",
                                    "followTestTrackRename Inst 3 2 Batterie/Basse 3", "deleteTestTrack Inst 3",
                                    "reselectOriginalTrack Basse 1 2 Batterie/Basse", "setBrowserOpen 1",
                                    "returnToCaptureStart Basse 1"}));
    const QString summary = "Terminé : 1 capturé, 0 échec.";
    EXPECT_EQ(journalFrom(start),
              QStringList({"──── Capture via Logic Pro de 1 plugin", "Browser de Logic ouvert au début de la capture.",
                           "Browser de Logic fermé pendant la capture (rouvert à la fin).",
                           "Synth : Captured OK (820×540 px)", "Retour sur la piste de départ « Basse »…", summary}));
    EXPECT_EQ(h.center.entries().back().level, LogLevel::success);
    ASSERT_EQ(h.prompter.alerts.size(), 1u);
    EXPECT_EQ(h.prompter.alerts[0].text, LogicCaptureTexts::confirmationText(1, false, std::nullopt, 3.0));
    QList<InsertionCenterHarnessToast> toasts;
    std::copy_if(h.toasts.begin(), h.toasts.end(), std::back_inserter(toasts),
                 [](const auto& toast) { return toast.message.startsWith("Capture Logic Pro — "); });
    EXPECT_EQ(toasts.mid(toasts.size() - 3),
              (QList<InsertionCenterHarnessToast>{
                  {ToastStyle::running, "Capture Logic Pro — création de la piste de test…"},
                  {ToastStyle::running, "Capture Logic Pro — suppression de la piste de test…"},
                  {ToastStyle::success, "Capture Logic Pro — " + summary}}));
    EXPECT_EQ(service.lastMessage(), summary);
    EXPECT_FALSE(menuDump.isDone()) << "the legacy menu is dumped once more in each run";
    EXPECT_FALSE(testTrack.value());
    EXPECT_FALSE(testTrack.layout());
    EXPECT_FALSE(testTrack.start());
    EXPECT_EQ(testTrack.seen(), QSet<QString>({"Ancienne piste", "Inst 3"})) << "the names borne stay";
}

TEST_F(LogicCaptureRunTest, EveryCreationFailureGoesStraightToTheEnd) {
    const QString notCreated = InsertionError::testTrackNotCreated("aucune piste nouvelle").message();
    const QString notSelected = InsertionError::captureTrackNotSelected("Inst 3").message();
    const QString notRunning = LogicApp::notRunningMessage(h.workspace);
    // Each row pairs the creation's answer with the journal lines, the calls that follow
    // createTestTrack and the reason in the summary. No row reaches a capture: closePluginWindows,
    // the end's first step, comes directly after.
    const struct {
        const char* what;
        std::function<LogicCaptureSession::TrackCreation()> create;
        // Where it names createTestTrack, the create function beside it is not called: the step
        // answers that Logic is gone first.
        std::optional<QString> quitAt;
        QStringList lines;
        QStringList endCalls;
        QString reason;
    } cases[] = {
        {"Logic gone",
         [] { return created(); },
         "createTestTrack",
         {"Piste de test non créée : " + notRunning},
         {"closePluginWindows", "setBrowserOpen 0", "returnToCaptureStart Basse 1"},
         notRunning},
        {"another track kept selected",
         [this]() -> LogicCaptureSession::TrackCreation {
             // Set by hand because a creation that fails returns no tracks: the run has only this
             // holder and the error to go by. It takes the track to delete, « Inst 3 », from the
             // error and goes back to « Guitare », whose place is unknown and logged as « - - ».
             // The last call then ends in 0, leaving « Guitare » selected instead of the start's
             // strip.
             testTrack.setStart(CaptureTestTrack::Start{"Basse", 1, 2, {"Batterie", "Basse"}});
             testTrack.noteForeign("Guitare");
             return InsertionError::captureTrackNotSelected("Inst 3");
         },
         std::nullopt,
         {notSelected + " — capture annulée.", "Retour sur la piste sélectionnée pendant la capture « Guitare »…"},
         {"closePluginWindows", "deleteTestTrack Inst 3", "reselectOriginalTrack Guitare - - Batterie/Basse",
          "setBrowserOpen 0", "returnToCaptureStart Basse 0"},
         notSelected},
        {"no new track",
         []() -> LogicCaptureSession::TrackCreation {
             return InsertionError::testTrackNotCreated("aucune piste nouvelle");
         },
         std::nullopt,
         {notCreated + " — capture annulée."},
         {"closePluginWindows", "setBrowserOpen 0", "returnToCaptureStart Basse 1"},
         notCreated},
        {"another error",
         []() -> LogicCaptureSession::TrackCreation { return InsertionError::noStripSelected("rien"); },
         std::nullopt,
         {InsertionError::noStripSelected("rien").message() + " — capture annulée, aucune piste modifiée."},
         {"closePluginWindows", "setBrowserOpen 0", "returnToCaptureStart Basse 1"},
         InsertionError::noStripSelected("rien").message()},
    };
    for (const auto& c : cases) {
        script.create = c.create;
        script.quitAt = c.quitAt;
        // The script outlives a run: gone stays set after a quit, and calls keep growing. Both are
        // cleared, like the test track holder, so that a row sees only its own run.
        script.gone = false;
        script.calls.clear();
        testTrack.reset();
        const qsizetype start = h.journal().size();
        run({effect("Verb")});
        const QString summary = "Arrêté (" + c.reason + ") : 0 capturé, 0 échec.";
        EXPECT_EQ(journalFrom(start), QStringList({"──── Capture via Logic Pro de 1 plugin",
                                                   "Browser de Logic fermé au début de la capture."}) +
                                          c.lines + QStringList({summary}))
            << c.what;
        EXPECT_EQ(h.center.entries().back().level, LogLevel::warning) << c.what;
        EXPECT_EQ(h.toasts.back().style, ToastStyle::warning) << c.what;
        // Logic gone at the creation answers no later step either.
        const QStringList after = calls().mid(calls().indexOf("createTestTrack") + 1);
        EXPECT_EQ(after, c.endCalls) << c.what;
        EXPECT_FALSE(testTrack.foreign()) << c.what;
    }
}

TEST_F(LogicCaptureRunTest, TheEndDeletesOnlyATrackItCanStillTellApart) {
    const QString left = "La piste de test, créée sous le nom « Inst 3 » (position 3 dans la liste des pistes à sa "
                         "création), n'a pas été supprimée : elle n'est plus identifiable avec certitude (renommée "
                         "par Logic ?). Vérifiez dans Logic et supprimez-la à la main si c'est bien elle.";
    const QString unidentifiable =
        "la piste de test « Inst 3 » n'est plus identifiable avec certitude (renommée par Logic ?)";
    // Before the first effect the run prepares the track with the utility, whose scripted answer
    // outside mono is « Gain »; a lone instrument gets no such line.
    const QStringList captured = {"Piste test prête pour les effets (Stéréo) : Gain.",
                                  "Verb : Captured OK (820×540 px)"};
    const QString follow = "followTestTrackRename Inst 3 2 Batterie/Basse 3";
    // The end deletes the track only if it can still be told apart. What follows depends on the
    // deletion: once the track is gone the start is selected again (a final 1), while a track left
    // behind keeps the end from selecting it (a final 0), and the journal asks for a removal by
    // hand.
    const struct {
        const char* what;
        std::optional<QString> foreign;
        std::function<std::optional<TestTrackIdentity>(const QString&)> follow;
        bool deletes;
        std::optional<QString> quitAt;
        QStringList lines;
        QStringList endCalls;
        QString summary = "Terminé : 1 capturé, 0 échec.";
    } cases[] = {
        {"renamed by Logic",
         std::nullopt,
         [](const QString&) {
             // The new name already came back at the check before the first insertion, so the end
             // asks for « Inst 3 bis » and deletes that.
             return TestTrackIdentity{"Inst 3 bis", 2};
         },
         true,
         std::nullopt,
         captured + QStringList{"Retour sur la piste de départ « Basse »…"},
         {"followTestTrackRename Inst 3 bis 2 Batterie/Basse 3", "deleteTestTrack Inst 3 bis",
          "reselectOriginalTrack Basse 1 2 Batterie/Basse", "setBrowserOpen 0", "returnToCaptureStart Basse 1"}},
        {"the foreign track is the test track's default name",
         "Instrument 3",
         [](const QString& name) {
             // « Instrument 3 » and « Inst 3 » are taken as one track. Without that the end would
             // go back to a track it has just deleted.
             return TestTrackIdentity{name, 2};
         },
         true,
         std::nullopt,
         captured + QStringList{"« Instrument 3 » était la piste de test elle-même : retour sur la piste de départ.",
                                "Retour sur la piste de départ « Basse »…"},
         {follow, "deleteTestTrack Inst 3", "reselectOriginalTrack Basse 1 2 Batterie/Basse", "setBrowserOpen 0",
          "returnToCaptureStart Basse 1"}},
        {"no longer identifiable before the first insertion",
         std::nullopt,
         [](const QString&) { return std::optional<TestTrackIdentity>(); },
         true,
         std::nullopt,
         {"Verb : rien n'a été inséré — " + unidentifiable + " — capture arrêtée.", left,
          "Piste de départ « Basse » non resélectionnée : la piste de test est restée dans le projet."},
         {"setBrowserOpen 0", "returnToCaptureStart Basse 0"},
         "Arrêté (" + unidentifiable + ") : 0 capturé, 0 échec."},
        {"deletion refused",
         std::nullopt,
         [](const QString& name) {
             // Found again but not deleted: the capture still counts as finished, so the summary
             // says « Terminé » and only the two journal lines before it tell of the track left
             // behind.
             return TestTrackIdentity{name, 2};
         },
         false,
         std::nullopt,
         captured +
             QStringList{"La piste de test « Inst 3 » est restée dans le projet : supprimez la piste « Inst 3 » à la "
                         "main.",
                         "Piste de départ « Basse » non resélectionnée : la piste de test est restée dans le projet."},
         {follow, "deleteTestTrack Inst 3", "setBrowserOpen 0", "returnToCaptureStart Basse 0"}},
        {"Logic quits during the end",
         std::nullopt,
         [](const QString& name) {
             // Logic is there for the capture and gone from closePluginWindows on. The search for
             // the track is asked and gets nothing, so no deletion is tried, just as for a track
             // that cannot be told apart.
             return TestTrackIdentity{name, 2};
         },
         true,
         "closePluginWindows",
         captured + QStringList{left, "Piste de départ « Basse » non resélectionnée : la piste de test est restée "
                                      "dans le projet."},
         {follow, "setBrowserOpen 0", "returnToCaptureStart Basse 0"}},
    };
    for (const auto& c : cases) {
        script.create = [this, foreign = c.foreign]() -> LogicCaptureSession::TrackCreation {
            if (foreign)
                testTrack.noteForeign(*foreign);
            return created();
        };
        script.follow = c.follow;
        script.deletes = c.deletes;
        script.quitAt = c.quitAt;
        script.gone = false;
        script.calls.clear();
        const qsizetype start = h.journal().size();
        run({effect("Verb")});
        EXPECT_EQ(journalFrom(start).mid(2), c.lines + QStringList({c.summary})) << c.what;
        const QStringList all = calls();
        EXPECT_EQ(all.mid(all.indexOf("closePluginWindows") + 1), c.endCalls) << c.what;
        // The holder is not reset between rows here: each run has to empty it by itself, even when
        // the track stays in the project.
        EXPECT_FALSE(testTrack.value()) << c.what;
    }
}

TEST_F(LogicCaptureRunTest, AStopStillEndsTheRunAndSaysSo) {
    script.create = [this]() -> LogicCaptureSession::TrackCreation {
        // The cancel is sent to the main queue and waited for, so the stop is in force before the
        // creation returns. The track now exists, which is why the run must still delete it and go
        // back to the start.
        h.queue.invoke([this] { service.task()->cancel(); });
        return created();
    };
    run({effect("Verb")});
    const QString summary = "Arrêté : 0 capturé, 0 échec.";
    EXPECT_EQ(h.journal().back(), summary);
    EXPECT_EQ(h.center.entries().back().level, LogLevel::warning);
    // A stop that was asked for carries no reason, and its toast is a success while the journal
    // warns; a run stopped by a failed creation warns in both.
    EXPECT_EQ(h.toasts.back(), (InsertionCenterHarnessToast{ToastStyle::success, "Capture Logic Pro — " + summary}));
    EXPECT_TRUE(calls().contains("deleteTestTrack Inst 3"));
    EXPECT_TRUE(calls().contains("returnToCaptureStart Basse 1"));
}

TEST_F(LogicCaptureRunTest, AnUnforeseenFaultStillEndsTheRun) {
    // Not an InsertionError, so the journal ends on a general message instead of a summary. The
    // fixture's destructor then checks that the service is idle and the insertions are free again
    // despite the fault.
    script.create = []() -> LogicCaptureSession::TrackCreation { throw std::runtime_error("fault"); };
    run({effect("Verb")});
    EXPECT_EQ(h.journal().back(), "Capture Logic Pro arrêtée par une erreur inattendue.");
    EXPECT_EQ(h.center.entries().back().level, LogLevel::error);
}

TEST_F(LogicCaptureRunTest, AQuitStopsTheRunAndWaitsForTheTestTracksDeletion) {
    h.prompter.answerButton(0);
    runner.runBatch({effect("Verb")});
    // The quit holds the main thread until the run is over, while the run may still need that
    // thread. The function passed in serves the queue during the wait; without it the two could
    // wait for each other.
    runner.stopAtQuit([this] { h.queue.runPending(); });
    h.queue.runPending();
    EXPECT_TRUE(runner.waitUntilFinished(std::chrono::milliseconds(0)));
    EXPECT_TRUE(calls().contains("deleteTestTrack Inst 3"));
    EXPECT_EQ(h.journal().back(), "Arrêté : 0 capturé, 0 échec.");
}

TEST_F(LogicCaptureRunTest, ASettingFollowsTheTestTrackUntilTheEndAndTellsTheNextLaunch) {
    // Read at each re-identification: before the first insertion, then at the end.
    QList<QVariantMap> during;
    script.follow = [&](const QString&) {
        during << h.queue.invoke([&] { return h.defaults.dictionary(LogicCaptureRun::testTrackSetting); });
        // The index 5 differs on purpose from the 2 of the creation: the setting has to keep 2,
        // since the warning speaks of the position « à sa création ».
        return std::optional(TestTrackIdentity{"Inst 3 bis", 5});
    };
    run({effect("Verb")});
    EXPECT_EQ(during,
              (QList<QVariantMap>{{{"name", "Inst 3"}, {"position", 2}}, {{"name", "Inst 3 bis"}, {"position", 2}}}))
        << "a rename followed before an insertion moves the setting, its position the one at creation";
    EXPECT_FALSE(h.defaults.contains(LogicCaptureRun::testTrackSetting)) << "removed at the end";

    // What a crash after a rename leaves behind.
    h.defaults.set(LogicCaptureRun::testTrackSetting, QVariantMap{{"name", "Inst 3 bis"}, {"position", 2}});
    // Reporting writes one warning, with index 2 shown as position 3, and removes the setting, so
    // the second call below finds nothing to tell.
    runner.reportInterruptedRun();
    const QString warning = "Une capture via Logic Pro s'est interrompue : la piste de test « Inst 3 bis » (position 3 "
                            "à sa création) est peut-être restée dans le projet. Vérifiez dans Logic et supprimez-la "
                            "à la main si c'est bien elle.";
    EXPECT_EQ(h.journal().back(), warning);
    EXPECT_EQ(h.toasts.back(), (InsertionCenterHarnessToast{ToastStyle::warning, warning}));
    EXPECT_FALSE(h.defaults.contains(LogicCaptureRun::testTrackSetting));
    const qsizetype lines = h.journal().size();
    runner.reportInterruptedRun();
    EXPECT_EQ(h.journal().size(), lines) << "told once";

    // A position edited by hand to the largest number is shown as it stands.
    h.defaults.set(LogicCaptureRun::testTrackSetting,
                   QVariantMap{{"name", "Inst 3"}, {"position", std::numeric_limits<qlonglong>::max()}});
    // Showing a position adds one to the index, which for the largest qlonglong would overflow, so
    // this value must come through unchanged.
    runner.reportInterruptedRun();
    EXPECT_TRUE(h.journal().back().contains("(position 9223372036854775807 à sa création)"))
        << h.journal().back().toStdString();
}

// The demo project with the Browser shown, saved under its name or not.
sim::logic::LogicProject withBrowser(bool saved = false) {
    // The Browser is shown so that the run has to close it and can be checked for reopening it.
    sim::logic::LogicProject demo = sim::logic::LogicProject::demo();
    demo.browserShown = true;
    demo.saved = saved;
    return demo;
}

// The run's steps on the simulated Logic through the insertion centre and the Logic driver.
class LogicCaptureRunOnSimulatedLogicTest : public LogicCaptureRunTest {
protected:
    // Replaces the scripted half of the fixture. The simulated Logic uses process 6120, the same
    // as the running application, the window finder and the input receiver, so all of them speak
    // of one application. makeSession and captureInLogic are swapped after the runner was built,
    // which works because it calls them through the fixture.
    explicit LogicCaptureRunOnSimulatedLogicTest(sim::logic::LogicProject start = withBrowser())
        : project(std::move(start)) {
        const QString bundlePath = folder.filePath("Applications/Logic Pro.app");
        platform::BundleFixture::write(bundlePath, platform::BundleFixture::info("com.apple.logic10", "11.1", "6140"));
        h.workspace.registered["com.apple.logic10"] = {bundlePath};
        h.accessibility.addApplication(logic.application());
        synth.addReceiver(6120, logic);
        makeSession = [this] {
            return std::make_unique<LogicDAWCaptureSession>(h.center, driver->logicSessions(), h.queue);
        };
        captureInLogic = [this](LogicCaptureSession& steps, const AudioPlugin& plugin,
                                const platform::CancellationToken& cancel) {
            // A capture object is made for each plug-in and looks for windows through
            // windowsOnScreen, which reads the simulated Logic's list, not through the base
            // fixture's finder.
            LogicPluginCapture one({.session = steps,
                                    .windows = windowsOnScreen,
                                    .thumbnails = thumbnails,
                                    .service = service,
                                    .journal = h.center,
                                    .toasts = h.toastController(),
                                    .queue = h.queue,
                                    .clock = h.clock});
            return one.captureInLogic(plugin, cancel);
        };
    }

    // Each picture shows the plug-in's own view.
    void expectOwnPictures(const QList<AudioPlugin>& plugins) {
        for (const AudioPlugin& plugin : plugins) {
            const auto file = thumbnails.fileURL(plugin.visualKey());
            ASSERT_TRUE(file) << plugin.name.toStdString();
            const auto image = ThumbnailStore::loadThumbnail(*file, 10000);
            ASSERT_TRUE(image) << plugin.name.toStdString();
            // The simulated view has a colour that goes with the plug-in's name, so a picture of
            // another plug-in's window fails even if its size is right.
            EXPECT_EQ(image->pixelColor(2, 0).rgb(), sim::logic::LogicPainter::viewColour(plugin.name).rgb())
                << "the plug-in's own view: " << plugin.name.toStdString();
        }
    }

    // The order of these members is the order of construction: the project before the Logic built
    // on it, the Accessibility scope before the driver, the driver before the configuration that
    // receives it, and the window list before the finder that reads it.
    sim::logic::LogicProject project;
    platform::SharedInstance<platform::ax::Accessibility>::Scope axScope{h.accessibility};
    sim::logic::SimulatedLogic logic{project, 6120, h.clock};
    platform::InputSynth synth{h.clock};
    std::shared_ptr<LogicDAWDriver> driver = std::make_shared<LogicDAWDriver>(LogicServices{
        .defaults = h.defaults,
        .mainQueue = h.queue,
        .clock = h.clock,
        .workspace = h.workspace,
        .paths = paths,
        .prompter = h.prompter,
        .input = synth,
    });
    Orvane::ConfigurationScope configuration{QStringLiteral("LogicOrvane"), driver};
    testing::SimulatedLogicWindowList logicWindows{logic, list, screen};
    LogicWindowFinder windowsOnScreen = windowFinder(process(6120), logicWindows);
};

TEST_F(LogicCaptureRunOnSimulatedLogicTest, ARunCreatesTheTestTrackBelowTheSelectedOneThenLeavesTheProjectAsItWas) {
    const sim::logic::LogicProject before = logic.project();
    const QList<AudioPlugin> plugins = {builtIn("Alchemy", PluginType::instrument),
                                        builtIn("Channel EQ", PluginType::effect)};
    run(plugins);
    const QStringList journal = h.journal();
    EXPECT_EQ(journal.back(), "Terminé : 2 capturés, 0 échec.") << journal.join("\n").toStdString();
    expectOwnPictures(plugins);
    const sim::logic::LogicProject after = logic.project();
    EXPECT_EQ(after.tracks, before.tracks) << journal.join("\n").toStdString();
    EXPECT_EQ(after.selected, before.selected) << journal.join("\n").toStdString();
    EXPECT_TRUE(after.browserShown) << "the Browser reopens";
    // Position 2 of 8 means the new track sits right under « Basse », the first of the seven there
    // were, and not at the end of the list.
    for (const QString line :
         {"Piste de test « Inst 8 » créée et sélectionnée (position 2 sur 8).", "Piste de test « Inst 8 » supprimée.",
          "Piste « Basse » resélectionnée.", "Browser rouvert.",
          "Retour à la fenêtre « Démo - Pistes », tranche « Basse » sélectionnée."})
        EXPECT_TRUE(journal.contains(line)) << line.toStdString() << "\n" << journal.join("\n").toStdString();
}

TEST_F(LogicCaptureRunOnSimulatedLogicTest, ATestTrackLogicRenamesAfterItsInstrumentIsFollowedUntilItsDeletion) {
    // Makes the simulated Logic name the track after the instrument loaded into it, which would
    // leave a run that holds on to « Inst 8 » with nothing to delete.
    logic.setRenamedToInstrument(true);
    const sim::logic::LogicProject before = logic.project();
    run({builtIn("Alchemy", PluginType::instrument), builtIn("Retro Synth", PluginType::instrument)});
    const QStringList journal = h.journal();
    EXPECT_EQ(journal.back(), "Terminé : 2 capturés, 0 échec.") << journal.join("\n").toStdString();
    EXPECT_EQ(logic.project().tracks, before.tracks) << journal.join("\n").toStdString();
    for (const QString line : {"Piste de test « Inst 8 » renommée « Alchemy » par Logic (même position 2, "
                               "sélectionnée, nom nouveau et unique) : suivie sous ce nom.",
                               "Piste de test « Alchemy » supprimée."})
        EXPECT_TRUE(journal.contains(line)) << line.toStdString() << "\n" << journal.join("\n").toStdString();
    // Two names only: loading Retro Synth after Alchemy brings no third, and the deletion goes by
    // « Alchemy ».
    EXPECT_EQ(testTrack.seen(), QSet<QString>({"Inst 8", "Alchemy"}));
}

// Alchemy's window at a size of the row's beside Logic's 1500 × 1000 main window, « Démo - Pistes »
// or saved as « Démo.logicx - Pistes ».
struct WindowRow {
    int width = 0;
    int height = 0;
    bool saved = false;
};

// GoogleTest finds this through the type's namespace and uses it both in failure messages and,
// through the naming function below, for the test names. Those allow no spaces or punctuation,
// hence a form such as « 1500x1000Saved ».
void PrintTo(const WindowRow& row, std::ostream* out) {
    *out << row.width << "x" << row.height << (row.saved ? "Saved" : "Untitled");
}

class LogicCaptureWindowSizeTest : public LogicCaptureRunOnSimulatedLogicTest,
                                   public ::testing::WithParamInterface<WindowRow> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so it can already choose the
    // project here; a later change would come after the simulated Logic was built.
    LogicCaptureWindowSizeTest() : LogicCaptureRunOnSimulatedLogicTest(withBrowser(GetParam().saved)) {}
};

TEST_P(LogicCaptureWindowSizeTest, EachPictureIsItsOwnPlugInsWhateverTheSizeOfItsWindow) {
    sim::logic::LogicPluginLook look;
    // Only Alchemy's size is set; Retro Synth keeps its own look and is captured second, so the
    // check covers the resized window and the one that follows it.
    look.size = QSizeF(GetParam().width, GetParam().height);
    logic.setPluginLook(QStringLiteral("Alchemy"), look);
    const QList<AudioPlugin> plugins = {builtIn("Alchemy", PluginType::instrument),
                                        builtIn("Retro Synth", PluginType::instrument)};
    run(plugins);
    const QStringList journal = h.journal();
    EXPECT_EQ(journal.back(), "Terminé : 2 capturés, 0 échec.") << journal.join("\n").toStdString();
    expectOwnPictures(plugins);
    // Both filters together pick the lines in which a window titled « Démo… », Logic's main
    // window, was taken for the plug-in's. There must be none, even where the two sizes are equal.
    EXPECT_TRUE(journal.filter("« Démo").filter(" : fenêtre trouvée après ").isEmpty())
        << journal.join("\n").toStdString();
}

// The sizes run from far smaller than the main window, through nearly as wide but low and exactly
// equal, to larger in both directions, so size alone cannot decide. Each comes with both titles,
// unsaved and saved, which makes eight tests.
INSTANTIATE_TEST_SUITE_P(AgainstTheMainWindow, LogicCaptureWindowSizeTest,
                         ::testing::Values(WindowRow{151, 101, false}, WindowRow{151, 101, true},
                                           WindowRow{1400, 130, false}, WindowRow{1400, 130, true},
                                           WindowRow{1500, 1000, false}, WindowRow{1500, 1000, true},
                                           WindowRow{2400, 1350, false}, WindowRow{2400, 1350, true}),
                         [](const ::testing::TestParamInfo<WindowRow>& row) {
                             return ::testing::PrintToString(row.param);
                         });

} // namespace
} // namespace orvane::logic
