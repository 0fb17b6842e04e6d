// The plug-ins of a batch capture inside Logic against scripted steps and captures, on the virtual
// clock: the MIDI FX baseline and undo, the Mono/Stéréo switch, the outcomes and their counts, Drum
// Machine Designer's undo, the stops and the pause between two plug-ins.
#include "LogicOrvane/capture/LogicCaptureLoop.h"

#include "LogicOrvane/capture/LogicCaptureError.h"
#include "LogicOrvane/capture/LogicCaptureTexts.h"
#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/LogicApp.h"
#include "OrvaneCore/model/CaptureError.h"
#include "tests/LogicOrvane/capture/LogicCaptureRunFixture.h"

#include <gtest/gtest.h>

namespace orvane::logic {
namespace {

using orvane::testing::PluginFixture;
using testing::builtIn;
using testing::effect;

AudioPlugin instrument(const QString& name) {
    return builtIn(name, PluginType::instrument);
}

AudioPlugin midiFX(const QString& name) {
    return builtIn(name, PluginType::midiProcessor);
}

const QString captured = QStringLiteral("Captured OK (820×540 px)");

// Runs whole batches through the service with scripted captures and compares the journal, the
// results and the recorded calls. The journal keeps growing within a test, so its size is noted
// before each run and used as the starting point; the recorded calls also add up until
// script.calls is cleared.
class LogicCaptureLoopTest : public testing::LogicCaptureRunFixture {
protected:
    // The lines the loop wrote: after the run's heading and Browser line, before the end's return
    // to the start track and the summary.
    QStringList loopLines(qsizetype start) const {
        const QStringList lines = journalFrom(start);
        // Two lines go at the front and two at the back, so a run that wrote eleven lines leaves
        // seven.
        return lines.mid(2, lines.size() - 4);
    }
    QStringList results() const {
        QStringList lines;
        for (const auto& result : service.results())
            lines << result.name + (result.succeeded ? " ✓ " : " ✗ ") + result.message;
        return lines;
    }
    // The plug-ins the loop handed to the capture, in order.
    QStringList capturedNames() {
        QStringList names;
        for (const QString& call : calls())
            if (call.startsWith("captureInLogic "))
                names << call.mid(15);
        return names;
    }
    // The capture fails with `error` for the plug-in named `name`.
    template <typename Error> void failing(const QString& name, Error error) {
        // This replaces the whole capture script, so a later call cancels the earlier one. The
        // error is copied into the lambda, which outlives this call, and is thrown with its own
        // type so that the loop can tell an insertion error from another.
        script.capture = [name, error](const AudioPlugin& plugin) -> QString {
            if (plugin.name == name)
                throw error;
            return captured;
        };
    }
};

TEST_F(LogicCaptureLoopTest, MIDIFXAreUndoneAfterTheirCaptureAndPassedOverOnceOneStays) {
    const qsizetype start = h.journal().size();
    run({midiFX("Arpeggiator"), midiFX("Chord Trigger"), midiFX("Modifier")});
    EXPECT_EQ(loopLines(start), QStringList({
                                    "Piste test : 0 MIDI FX déjà chargé avant la capture des MIDI FX.",
                                    "Arpeggiator : " + captured,
                                    "Retrait de « Arpeggiator » par Édition › Annuler…",
                                    "Chord Trigger : " + captured,
                                    "Retrait de « Chord Trigger » par Édition › Annuler…",
                                    "Modifier : " + captured,
                                    "Retrait de « Modifier » par Édition › Annuler…",
                                }));
    // The argument is the number of MIDI FX that were there before the batch. It stays 0 for the
    // three because each undo has emptied the strip again.
    EXPECT_EQ(calls().filter("removeMIDIFX"), QStringList({"removeMIDIFX 0", "removeMIDIFX 0", "removeMIDIFX 0"}));
    EXPECT_TRUE(script.midiFX.isEmpty());
    EXPECT_EQ(h.journal().back(), "Terminé : 3 capturés, 0 échec.");

    // The second stays: the third is passed over, the instrument after it still captured.
    script.stuck = {"Chord Trigger"};
    const qsizetype second = h.journal().size();
    run({midiFX("Arpeggiator"), midiFX("Chord Trigger"), midiFX("Modifier"), instrument("Alchemy")});
    const QString stuck = "le MIDI FX « Chord Trigger » n'a pas pu être retiré par Annuler";
    EXPECT_EQ(
        loopLines(second).mid(3),
        QStringList({"Chord Trigger : " + captured, "Retrait de « Chord Trigger » par Édition › Annuler…",
                     "Le MIDI FX « Chord Trigger » est resté sur la piste test (Annuler sans effet) : les MIDI FX "
                     "suivants sont ignorés, la capture continue avec les autres plugins. Retirez-le à la main "
                     "puis capturez les MIDI FX restants.",
                     "Modifier : ignoré (" + stuck + ").", "Alchemy : " + captured}));
    EXPECT_EQ(results().mid(2), QStringList({"Modifier ✗ ignoré : " + stuck, "Alchemy ✓ " + captured}));
    // The three names skipped are those of the first run, whose calls are still recorded. Modifier
    // is absent, which shows that it was passed over before reaching the capture.
    EXPECT_EQ(capturedNames().mid(3), QStringList({"Arpeggiator", "Chord Trigger", "Alchemy"}));
    // A plug-in that is passed over still counts as processed: 3 captured, 0 failed and 1 ignored
    // make 4.
    EXPECT_EQ(service.processed(), 4);
    EXPECT_EQ(h.journal().back(), "Terminé : 3 capturés, 0 échec, 1 ignoré.");
}

TEST_F(LogicCaptureLoopTest, AnUnreadableBaselineIsMeasuredAgainAtTheNextMIDIFX) {
    // One reading of the strip fails, the one made for Arpeggiator. With no baseline to return to,
    // its undo is not attempted. The next reading finds 1, so Chord Trigger is undone down to 1
    // and not to 0, which would also take Arpeggiator away.
    script.unreadableStrip = 1;
    const qsizetype start = h.journal().size();
    run({midiFX("Arpeggiator"), midiFX("Chord Trigger")});
    // Without a baseline the first stays on the strip and counts in the second's.
    EXPECT_EQ(
        loopLines(start),
        QStringList({"Arpeggiator : " + captured, "Piste test : 1 MIDI FX déjà chargé avant la capture des MIDI FX.",
                     "Chord Trigger : " + captured, "Retrait de « Chord Trigger » par Édition › Annuler…"}));
    EXPECT_EQ(calls().filter("removeMIDIFX"), QStringList({"removeMIDIFX 1"}));
}

TEST_F(LogicCaptureLoopTest, TheTestTrackSwitchesToMonoOnlyForAMonoToStereoVariant) {
    const QString toMono = "Echo (m->s) : variante Mono → Stéréo, proposée par Logic sur une piste mono seulement : "
                           "piste test passée en Mono (External Instrument › Mono).";
    // In the recorded calls the first digit is 1 for Mono and 0 for Stéréo, and the second is 1
    // when a utility is already loaded and has to be replaced. "0 0" is thus a first load in
    // Stéréo, and "0 1" the return from Mono. Alchemy stands between two stereo effects to show
    // that an instrument causes no new load.
    const struct {
        const char* what;
        QList<AudioPlugin> plugins;
        QStringList utilityCalls;
        QStringList lines;
        QStringList switches;
    } cases[] = {
        {"two ordinary effects switch once",
         {effect("Verb"), effect("Delay")},
         {"loadStereoUtility 0 0"},
         {"Piste test prête pour les effets (Stéréo) : Gain.", "Verb : " + captured, "Delay : " + captured},
         {"Stéréo…"}},
        {"Mono first, then back to Stéréo reloading the utility",
         {effect("Echo (m->s)"), effect("Delay"), instrument("Alchemy"), effect("Verb")},
         {"loadStereoUtility 1 0", "loadStereoUtility 0 1"},
         {toMono, "Piste test prête pour les effets (Mono) : Mono.", "Echo (m->s) : " + captured,
          "Piste test prête pour les effets (Stéréo) : Gain.", "Delay : " + captured, "Alchemy : " + captured,
          "Verb : " + captured},
         {"Mono…", "Stéréo…"}},
    };
    for (const auto& c : cases) {
        // The calls are filtered as a whole list, so those of the previous case must go. The
        // journal and the toasts are read from a noted position instead.
        script.calls.clear();
        const qsizetype start = h.journal().size();
        const qsizetype toasts = h.toasts.size();
        run(c.plugins);
        EXPECT_EQ(calls().filter("loadStereoUtility"), c.utilityCalls) << c.what;
        EXPECT_EQ(loopLines(start), c.lines) << c.what;
        QStringList switches;
        for (const auto& toast : h.toasts.mid(toasts))
            if (toast.style == ToastStyle::running && toast.message.contains(" — passage de la piste test en "))
                switches << toast.message.section(" — passage de la piste test en ", 1);
        EXPECT_EQ(switches, c.switches) << c.what;
    }
}

TEST_F(LogicCaptureLoopTest, AFailedSwitchOnlyWarnsUnlessItIsFatal) {
    // Not fatal: a built-in effect then absent from the menus is a failure, not a mark.
    script.utility = [](bool) { return InsertionError(InsertionError::Case::stereoSwitchFailed); };
    // The stereo utility is not loaded here, so the effect's absence from the menus may come from
    // the track and proves nothing about this version of Logic. It is reported as an insertion
    // failure and the plug-in stays on offer.
    failing("Channel EQ", InsertionError::notInLogicMenus("Channel EQ"));
    const QString switchFailure = InsertionError(InsertionError::Case::stereoSwitchFailed).message();
    const QString absent = InsertionError::notInLogicMenus("Channel EQ").message();
    qsizetype start = h.journal().size();
    run({builtIn("Channel EQ", PluginType::effect), effect("Echo (m->s)")});
    // Two warnings, one per mode: the ordinary effect asks for Stéréo and the (m->s) variant then
    // asks for Mono. The second is captured all the same, which shows that a failed switch does
    // not hold the insertion back.
    EXPECT_EQ(loopLines(start).filter("Utilitaire"),
              QStringList({"Utilitaire Stéréo non chargé (" + switchFailure +
                               ") : les effets stéréo uniquement risquent d'être introuvables.",
                           "Utilitaire Mono non chargé (" + switchFailure +
                               ") : les variantes Mono → Stéréo risquent d'être introuvables."}));
    EXPECT_EQ(results(), QStringList({"Channel EQ ✗ insertion impossible : " + absent, "Echo (m->s) ✓ " + captured}));
    EXPECT_TRUE(capture.unavailableNativeKeys().isEmpty());
    EXPECT_EQ(h.journal().back(), "Terminé : 1 capturé, 1 échec.");

    // Fatal: the run stops before the insertion, the plug-in counted as failed.
    script.utility = [](bool) { return InsertionError(InsertionError::Case::noMainWindow); };
    // Clears the captures of the first run, so that an empty capturedNames() means nothing was
    // inserted in this one.
    script.calls.clear();
    const QString fatal = InsertionError(InsertionError::Case::noMainWindow).message();
    start = h.journal().size();
    run({effect("Verb"), effect("Delay")});
    EXPECT_EQ(loopLines(start),
              QStringList({"Préparation Stéréo de la piste test : " + fatal + " — capture arrêtée."}));
    EXPECT_EQ(results(), QStringList({"Verb ✗ insertion impossible : " + fatal}));
    EXPECT_TRUE(capturedNames().isEmpty());
    EXPECT_EQ(service.processed(), 1);
    EXPECT_EQ(h.journal().back(), "Arrêté (" + fatal + ") : 0 capturé, 1 échec.");
}

TEST_F(LogicCaptureLoopTest, ABuiltInEffectAbsentFromTheMenusIsMarkedOnlyOverTheStereoUtility) {
    // Both effects raise the same error, and the loaded utility makes the difference. The (m->s)
    // name puts the track in Mono, where an effect can be missing because of the track, so no mark
    // is set. Either way the plug-in counts as one failure.
    const struct {
        const char* what;
        AudioPlugin plugin;
        bool marked;
    } cases[] = {
        {"Stéréo utility loaded", builtIn("Channel EQ", PluginType::effect), true},
        {"Mono utility loaded", builtIn("Channel EQ (m->s)", PluginType::effect), false},
    };
    for (const auto& c : cases) {
        failing(c.plugin.name, InsertionError::notInLogicMenus(c.plugin.name));
        run({c.plugin});
        EXPECT_EQ(capture.unavailableNativeKeys().contains(c.plugin.componentKey()), c.marked) << c.what;
        EXPECT_EQ(service.results().front().message.endsWith("marqué indisponible"), c.marked) << c.what;
        EXPECT_EQ(h.journal().back(), "Terminé : 0 capturé, 1 échec.") << c.what;
    }
}

TEST_F(LogicCaptureLoopTest, EveryFatalInsertionErrorStopsTheRunAndNoOtherDoes) {
    // The fatal errors are mostly about the test track, its strip or Logic's window, which the
    // next plug-in would meet as well; a cancellation by the user also ends the run. The others
    // concern the insertion of one plug-in, so the batch goes on. An error whose fatal state is
    // changed has to change here too.
    const struct {
        InsertionError error;
        bool fatal;
    } cases[] = {
        {InsertionError::slotsNotFound(InsertionSlot::instrument), true},
        {InsertionError::trackIsStack("Drum Machine Designer"), true},
        {InsertionError::testTrackNotCreated("aucune piste nouvelle"), true},
        {InsertionError::captureTrackNotSelected("Inst 3"), true},
        {InsertionError::instrumentTrackRequired("piste d'instrument requise"), true},
        {InsertionError::cancelledByUser("annulé"), true},
        {InsertionError::stackNotReplaced("pile non remplacée"), true},
        {InsertionError::noStripSelected("rien"), true},
        {InsertionError::stripWithoutSlots("Inst 3"), true},
        {InsertionError::mainWindowUnavailable("fenêtre indisponible"), true},
        {InsertionError(InsertionError::Case::noMainWindow), true},
        {InsertionError(InsertionError::Case::notInstrumentTrack), true},
        {InsertionError::unsupportedType(PluginType::mixer), false},
        {InsertionError::noFreeSlot(InsertionSlot::instrument), false},
        {InsertionError::menuItemNotFound("Synth", {}), false},
        {InsertionError::pressFailed(-25200), false},
        {InsertionError::emptyInstrumentSlotMono("Synth"), false},
        {InsertionError::stripCleanupStalled("Synth"), false},
        {InsertionError::notInLogicMenus("Synth"), false},
        {InsertionError::auPluginNotInMenu("Synth", "Acme › Synth"), false},
        {InsertionError(InsertionError::Case::menuDidNotOpen), false},
        {InsertionError(InsertionError::Case::stereoSwitchFailed), false},
        {InsertionError(InsertionError::Case::placeholderNotFound), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error.message().toStdString());
        EXPECT_EQ(LogicCaptureLoop::isFatal(c.error), c.fatal);
        // The error is raised from the capture itself, so isFatal is checked twice: directly
        // above, and through what the loop does with Alchemy afterwards.
        failing("Synth", c.error);
        script.calls.clear();
        const qsizetype start = h.journal().size();
        // Synth is an Audio Unit instrument, so notInLogicMenus gives the ordinary failure text
        // here and not the unavailable mark that a built-in effect receives.
        run({PluginFixture::au("Synth", "Acme").type(PluginType::instrument), instrument("Alchemy")});
        // The text is built from an exception pointer, the form that lets one function word errors
        // of different types.
        const QString text = LogicCaptureTexts::testTrackFailureText(std::make_exception_ptr(c.error), "Inst 3");
        EXPECT_EQ(service.results().front().message, "insertion impossible : " + text);
        if (c.fatal) {
            EXPECT_EQ(loopLines(start), QStringList({"Synth : " + text + " — capture arrêtée."}));
            const QStringList all = calls();
            // The two calls right after the failed capture must be these, in this order: the menu
            // the insertion may have left open is closed first, then the plug-in windows.
            EXPECT_EQ(all.mid(all.indexOf("captureInLogic Synth") + 1, 2),
                      QStringList({"closeOpenMenu", "closePluginWindows"}));
            EXPECT_EQ(h.journal().back(), "Arrêté (" + text + ") : 0 capturé, 1 échec.");
        } else {
            EXPECT_EQ(capturedNames(), QStringList({"Synth", "Alchemy"}));
            EXPECT_EQ(h.journal().back(), "Terminé : 1 capturé, 1 échec.");
        }
    }
    // The test track's own failures are worded around its name.
    EXPECT_EQ(LogicCaptureTexts::testTrackFailureText(
                  std::make_exception_ptr(InsertionError::trackIsStack("Drum Machine Designer")), "Inst 3"),
              "la piste de test « Inst 3 » a été transformée en pile par « Drum Machine Designer »");
}

TEST_F(LogicCaptureLoopTest, DrumMachineDesignersStackIsUndoneOrStopsTheRunUnlessItCameLast) {
    const QString notRestored = "la piste de test « Inst 3 » a été transformée en pile par Drum Machine Designer et "
                                "n'a pas pu être rétablie";
    const QString tried = "« Drum Machine Designer » a transformé la piste en pile : tentative d'annulation…";
    const AudioPlugin dmd = instrument("Drum Machine Designer");
    // The stack matters only if something remains to be captured on the track. Restored, the run
    // goes on to Alchemy. Not restored but last, it ends normally with a warning line. Not
    // restored with Alchemy still to come, it stops after one plug-in. In all three cases Drum
    // Machine Designer itself counts as captured, since its picture was taken before the undo.
    const struct {
        const char* what;
        bool restores;
        QList<AudioPlugin> plugins;
        QStringList lines;
        QString summary;
        int processed;
    } cases[] = {
        {"restored",
         true,
         {dmd, instrument("Alchemy")},
         {"Drum Machine Designer : " + captured, tried, "Alchemy : " + captured},
         "Terminé : 2 capturés, 0 échec.",
         2},
        {"not restored, last",
         false,
         {instrument("Alchemy"), dmd},
         {"Alchemy : " + captured, "Drum Machine Designer : " + captured, tried, "L" + notRestored.mid(1) + "."},
         "Terminé : 2 capturés, 0 échec.",
         2},
        {"not restored, earlier",
         false,
         {dmd, instrument("Alchemy")},
         {"Drum Machine Designer : " + captured, tried, "L" + notRestored.mid(1) + " — capture arrêtée."},
         "Arrêté (" + notRestored + ") : 1 capturé, 0 échec.",
         1},
    };
    for (const auto& c : cases) {
        script.restores = c.restores;
        const qsizetype start = h.journal().size();
        run(c.plugins);
        EXPECT_EQ(loopLines(start), c.lines) << c.what;
        EXPECT_EQ(h.journal().back(), c.summary) << c.what;
        EXPECT_EQ(service.processed(), c.processed) << c.what;
    }
}

TEST_F(LogicCaptureLoopTest, NothingIsInsertedOnceLogicHasQuit) {
    // Logic disappears from the running applications during the first capture, which still returns
    // its success. The loop must therefore notice before the second insertion, not through an
    // error of the first.
    script.capture = [this](const AudioPlugin&) {
        h.queue.invoke([this] { h.workspace.running.clear(); });
        return captured;
    };
    const qsizetype start = h.journal().size();
    run({instrument("Alchemy"), instrument("Retro Synth")});
    EXPECT_EQ(loopLines(start),
              QStringList({"Alchemy : " + captured, "Logic Pro a été fermé — capture arrêtée (" +
                                                        LogicApp::notRunningMessage(h.workspace) + ")"}));
    EXPECT_EQ(capturedNames(), QStringList({"Alchemy"}));
    // The plug-in that was never tried is not a failure: the summary gives the reason for the
    // stop, 1 captured and 0 failed.
    EXPECT_EQ(h.journal().back(), "Arrêté (Logic Pro a été fermé) : 1 capturé, 0 échec.");
}

TEST_F(LogicCaptureLoopTest, AStopDuringThePauseEndsTheRunBeforeTheNextPlugin) {
    // With the clock under manual control the pause does not run out by itself, so the
    // cancellation is sure to fall inside it.
    h.clock.setManual(true);
    h.prompter.answerButton(0);
    runner.runBatch({instrument("Alchemy"), instrument("Retro Synth")});
    // One sleeper on the clock means that the run has reached the pause after Alchemy; cancelling
    // before that could stop it somewhere else.
    ASSERT_TRUE(h.queue.runUntil([&] { return h.clock.sleepers() == 1; }, std::chrono::seconds(60)));
    service.task()->cancel();
    // The wait is polled with zero milliseconds so that the queue keeps turning while the run
    // winds down; a long blocking wait here would hold up anything it still posts to the queue.
    ASSERT_TRUE(h.queue.runUntil([&] { return runner.waitUntilFinished(std::chrono::milliseconds(0)); },
                                 std::chrono::seconds(60)));
    h.queue.runPending();
    EXPECT_EQ(capturedNames(), QStringList({"Alchemy"}));
    // A cancelled run still cleans up after itself: the test track is deleted although the batch
    // was cut short.
    EXPECT_TRUE(calls().contains("deleteTestTrack Inst 3"));
    EXPECT_EQ(h.journal().back(), "Arrêté : 1 capturé, 0 échec.");
}

// Every row of the counting table in one batch, ending on the stopping row of Drum Machine Designer.
TEST_F(LogicCaptureLoopTest, EveryOutcomeIsCountedListedAndSummed) {
    const AudioPlugin echoStereo = effect("Echo (s)"), echoUp = effect("Echo (m->s)");
    const AudioPlugin delayStereo = effect("Delay (s)"), delayUp = effect("Delay (m->s)");
    const AudioPlugin verb = builtIn("ChromaVerb", PluginType::effect);
    // Both (m->s) variants have a stereo sibling in the library, but only Echo's has a picture
    // that can be read. Echo (m->s) takes that picture over without going through Logic, while
    // Delay (m->s) fails to read its sibling's and falls back to a capture.
    library = {echoStereo, echoUp, delayStereo, delayUp};
    picture(echoStereo);
    // Delay's sibling is said to have a picture that can no longer be read.
    thumbnails.setExisting({echoStereo.visualKey(), delayStereo.visualKey()});
    script.stuck = {"Arpeggiator"};
    script.restores = false;
    // Three ways to fail, with three different outcomes. ChromaVerb is a built-in effect missing
    // while the stereo utility is loaded, so it is marked unavailable. Space (6->6) is a surround
    // variant missing from a stereo track, which is set apart from the failures. Tape fails for
    // want of a plug-in window and is an ordinary failure.
    script.capture = [](const AudioPlugin& plugin) -> QString {
        if (plugin.name == "ChromaVerb")
            throw InsertionError::notInLogicMenus("ChromaVerb");
        if (plugin.name == "Space (6->6)")
            throw InsertionError::menuItemNotFound("Space (6->6)", {});
        if (plugin.name == "Tape")
            throw LogicCaptureError::noLogicPluginWindow();
        return captured;
    };
    int marked = 0;
    QObject::connect(&capture, &DAWVisualCapture::unavailableNativeKeysChanged, [&marked] { ++marked; });
    const QString stuck = "le MIDI FX « Arpeggiator » n'a pas pu être retiré par Annuler";
    const QString stack = "la piste de test « Inst 3 » a été transformée en pile par Drum Machine Designer et n'a pas "
                          "pu être rétablie";

    // The order matters: the stuck Arpeggiator has to come before Chord Trigger for the latter to
    // be ignored, ChromaVerb before the first switch to Mono, and Drum Machine Designer before
    // Retro Synth so that the unrestored stack stops the run.
    run({instrument("Alchemy"), midiFX("Arpeggiator"), midiFX("Chord Trigger"), verb, effect("Tape"), echoUp, delayUp,
         effect("Space (6->6)"), instrument("Drum Machine Designer"), instrument("Retro Synth")});

    // Eight results for nine plug-ins handled: Space (6->6) appears in the journal and the summary
    // but gets no result. Chord Trigger has one, shown as not succeeded, although it is not
    // counted among the failures.
    EXPECT_EQ(results(),
              QStringList({
                  "Alchemy ✓ " + captured,
                  "Arpeggiator ✓ " + captured,
                  "Chord Trigger ✗ ignoré : " + stuck,
                  "ChromaVerb ✗ absent des menus de cette version de Logic (renommé ou retiré ?) — marqué indisponible",
                  "Tape ✗ " + LogicCaptureError::noLogicPluginWindow().description(),
                  "Echo (m->s) ✓ visuel repris de « Echo (s) » (même interface ; variante Mono → Stéréo, sans passer "
                  "par Logic)",
                  "Delay (m->s) ✓ " + captured,
                  "Drum Machine Designer ✓ " + captured,
              }));
    // Of the 10 asked for, 5 succeed (Alchemy, Arpeggiator, Echo, Delay and Drum Machine Designer)
    // and 2 fail (ChromaVerb and Tape). Adding the surround variant and the ignored MIDI FX gives
    // 9 processed; Retro Synth is the one never reached.
    EXPECT_EQ(std::tuple(service.total(), service.succeeded(), service.failed(), service.processed()),
              std::tuple(10, 5, 2, 9));
    EXPECT_EQ(h.journal().back(), "Arrêté (" + stack +
                                      ") : 5 capturés (dont 1 visuel repris d'une autre variante), 2 échecs, 1 non "
                                      "capturable via Logic (surround), 1 ignoré.");
    EXPECT_TRUE(h.journal().contains(
        "Space (6->6) : non capturable via Logic (surround : absent du menu sur la piste de test stéréo), et aucune "
        "autre variante de sa carte n'a de visuel à reprendre."));
    EXPECT_TRUE(h.journal().contains("Delay (m->s) : visuel de « Delay (s) » non repris (" +
                                     CaptureError(CaptureError::Case::unreadableImage).description() +
                                     ") : capture dans Logic."));
    EXPECT_FALSE(capturedNames().contains("Retro Synth"));

    // The mark is kept under this Logic version and the sheet no longer offers the effect.
    EXPECT_EQ(marked, 1);
    // The mark has to be both in the capture's own set and in the stored marks; with the first
    // alone it would not outlast this object.
    EXPECT_EQ(capture.unavailableNativeKeys(), QSet<QString>({verb.componentKey()}));
    EXPECT_EQ(marks.unavailableNativeKeys(), QSet<QString>({verb.componentKey()}));
    EXPECT_TRUE(capture.capturablePlugins({verb}, {}, false).isEmpty());
    EXPECT_TRUE(h.journal().filter("1 plugin absent des menus de Logic").size() == 1);

    // A pause follows each plug-in that went into Logic, except the last one handled.
    EXPECT_EQ(h.clock.elapsed(), 6 * LogicCaptureLoop::pause);
}

} // namespace
} // namespace orvane::logic
