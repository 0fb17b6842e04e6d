// The insertion road against the simulated Logic in process, on a virtual clock, with a scripted
// prompter and settings in memory: the slot of each type, the refusals, the new software-instrument
// track proposed for a track without Instrument slot (asked, refused, never asked, failed), the
// Browser closed for it and opened again, a Drum Machine Designer stack, Mono tracks, and the
// journal lines word for word.

#include "LogicOrvane/LogicDAWDriver.h"
#include "LogicOrvane/capture/LogicCaptureGuard.h"
#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/InsertionRoad.h"
#include "LogicOrvane/driver/LogicAlerts.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "platform/fakes/FakeComponentRegistry.h"
#include "tests/LogicOrvane/driver/LogicSelectionFixture.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace orvane;
using namespace orvane::logic;
using namespace std::chrono_literals;
using orvane::logic::testing::LogicSelectionFixture;
using orvane::sim::logic::LogicProject;
using Look = orvane::sim::logic::SimulatedLogic::NewTrackLook;

namespace {

// Runs insertions through a LogicProDriver against a simulated Logic and checks what they return
// and what they leave behind. A test lays out a LogicProject, hands it to startWith, scripts the
// user's answers, settings and Logic's behaviour, then calls outcome() and compares the text, the
// journal, the alerts and the project read back from the simulation. The scripting follows
// startWith, since it acts on the simulation and the settings the insertion is about to use. Time
// is virtual, so the durations in the expected texts are exact: an added wait or poll changes
// them. The derived fixture adds third-party MIDI-controlled effects and a plug-in library.
class LogicInsertionRoadTest : public ::testing::Test, protected LogicSelectionFixture {
protected:
    // One of Logic's own plug-ins.
    static InsertionRequest native(const QString& name, PluginType type, const QString& key = "aufx:logi:appl") {
        // The key stays an "aufx" one by default even for instruments and MIDI effects: the tests
        // expect « Retro Synth » in the Instrument slot with that key, so for these requests the
        // slot follows the type passed here, not the key.
        InsertionRequest request(name, "Apple", type, key);
        request.isNative = true;
        return request;
    }
    // The text returned, or "error: " and the message thrown.
    std::string outcome(const InsertionRequest& request) {
        // Both results are folded into one string so that a table row can expect a success or a
        // refusal in the same column. Only InsertionError is turned into text; any other exception
        // leaves this method and fails the test.
        try {
            return driver->insert(request).toStdString();
        } catch (const InsertionError& error) {
            return "error: " + error.message().toStdString();
        }
    }
    const LogicProject::Track& track(int number) const {
        // The project is copied into a member so that the returned reference is still valid after
        // the call, which is why the member is mutable. The next call replaces the copy, so do not
        // keep two results side by side. The number must be one of the project's tracks, as the
        // pointer is dereferenced directly.
        project_ = logic->project();
        return *project_.track(number);
    }
    // The journal lines that begin with one of the prefixes.
    QStringList linesWith(const QStringList& prefixes) const {
        // The texts are looked for anywhere in the line, not only at its start, because a journal
        // line begins with its level, such as "info: ". Lines come out in journal order, so a
        // comparison checks the sequence as well as the wording.
        QStringList kept;
        for (const QString& line : journal)
            for (const QString& prefix : prefixes)
                if (line.contains(prefix)) {
                    // The break keeps a line once even when several texts match it. A line with
                    // both « Pulse Gate » : and "absent du menu Audio FX", for example, would
                    // otherwise be listed twice and upset the comparison.
                    kept << line;
                    break;
                }
        return kept;
    }

private:
    mutable LogicProject project_;
};

// On track 1 the demo strip holds « Compressor » and « Alchemy », so the same effect request gives
// two entries when it is added and one when it replaces the first. The last two rows are refusals
// and must leave the strip as it was.
TEST_F(LogicInsertionRoadTest, EachTypeGoesIntoItsSlotAndTheLoadIsConfirmed) {
    InsertionRequest replacing = native("Channel EQ", PluginType::effect);
    // Turns the request from "after the last effect" into "instead of the first one"; the text
    // returned then says « remplace » and names the plug-in that went.
    replacing.replaceFirstEffect = true;
    const struct {
        const char* name;
        int selected;
        InsertionRequest request;
        QString outcome;
        // From here on, the fields give the strip's content after the insertion. In a refused row
        // they are the demo project's own values, which proves that nothing was touched before the
        // error.
        QStringList audioFx;
        QString instrument;
        QStringList midiFx;
    } cases[] = {
        {"an effect after the last one",
         1,
         native("Channel EQ", PluginType::effect),
         "« Channel EQ » inséré (Audio FX) en 2.60 s.",
         {"Compressor", "Channel EQ"},
         "Alchemy",
         {}},
        {"an effect in place of the first one",
         1,
         replacing,
         "« Channel EQ » remplace « Compressor » (Audio FX) en 2.60 s.",
         {"Channel EQ"},
         "Alchemy",
         {}},
        {"an instrument in place of the loaded one",
         1,
         native("Retro Synth", PluginType::instrument),
         "« Retro Synth » remplace « Alchemy » (Instrument) en 1.10 s.",
         {"Compressor"},
         "Retro Synth",
         {}},
        {"a MIDI effect",
         1,
         native("Arpeggiator", PluginType::midiProcessor),
         "« Arpeggiator » inséré (MIDI FX) en 0.80 s.",
         {"Compressor"},
         "Alchemy",
         {"Arpeggiator"}},
        {"a MIDI effect on an audio track, no new track proposed",
         2,
         native("Arpeggiator", PluginType::midiProcessor),
         "error: La piste sélectionnée n'est pas une piste d'instrument logiciel.",
         {"Channel EQ"},
         {},
         {}},
        {"a type no slot takes",
         1,
         native("Surround Panner", PluginType::panner),
         "error: Le type « Panoramique » ne peut pas être inséré sur une tranche.",
         {"Compressor"},
         "Alchemy",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new demo project per row: insertions change the strip, and a row that inherited «
        // Channel EQ » from the one before would no longer match its expected lists.
        LogicProject project = LogicProject::demo();
        project.selected = c.selected;
        startWith(project);
        EXPECT_EQ(outcome(c.request), c.outcome.toStdString()) << joined(journal);
        EXPECT_EQ(track(c.selected).strip.audioFx, c.audioFx);
        EXPECT_EQ(track(c.selected).strip.instrument, c.instrument);
        EXPECT_EQ(track(c.selected).strip.midiFx, c.midiFx);
        // No question is asked in these rows, not even for the MIDI effect on an audio track: that
        // case is an error at once, unlike an instrument on the same track, which leads to the
        // new-track proposal.
        EXPECT_TRUE(prompter.alerts.empty());
        // The driver must not hold on to an insertion window once the insertion is over, whether
        // it succeeded or threw.
        EXPECT_EQ(driver->windows().insertionWindow(), std::nullopt);
    }
}

// A closing parenthesis with no opening one is dropped, and missing closing ones are added at the
// end: "((x" gains two, and "Tape Delay ((m->s)", with two opened and one closed, gains one. A
// label already balanced, such as "Channel EQ (2)", is left alone.
TEST_F(LogicInsertionRoadTest, APluginSlotsLabelIsReadWithItsParenthesesBalanced) {
    const struct {
        const char* label;
        const char* read;
    } cases[] = {
        {"Gain)", "Gain"},
        {"((x", "((x))"},
        {"Channel EQ (2)", "Channel EQ (2)"},
        {"Tape Delay ((m->s)", "Tape Delay ((m->s))"},
    };
    InsertionRequest replacing = native("Chorus", PluginType::effect);
    replacing.replaceFirstEffect = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        LogicProject project = LogicProject::demo();
        // The raw label is set as the effect's name in the simulated strip, so it reaches the
        // driver by the same path as a real plug-in name. Replacing the first effect is what makes
        // the driver quote the label it read, in the returned text.
        project.track(1)->strip.audioFx = {c.label};
        startWith(project);
        const QString read = QString::fromUtf8(c.read);
        EXPECT_EQ(outcome(replacing),
                  QStringLiteral("« Chorus » remplace « %1 » (Audio FX) en 3.80 s.").arg(read).toStdString())
            << joined(journal);
        // The strip is listed from top to bottom: the Instrument slot at y=170, then the first
        // effect at y=192. The corrected name must appear here too, so the journal and the
        // returned text agree.
        EXPECT_EQ(linesWith({"[AXGroup] occupé"}),
                  QStringList({"info:   y=170 [AXGroup] occupé « Alchemy »",
                               QStringLiteral("info:   y=192 [AXGroup] occupé « %1 »").arg(read)}));
        EXPECT_EQ(track(1).strip.audioFx, QStringList{"Chorus"});
    }
}

// The rows cover the ways the new-track question can go: refused, accepted, skipped by the
// setting, and refused for a stack's header, whose wording differs. A refusal comes back as an
// error, and an accepted creation adds the new track's name to the end of the text.
TEST_F(LogicInsertionRoadTest, AnInstrumentForATrackWithoutInstrumentSlotGoesOnANewTrackOnceTheUserAgrees) {
    // Shared by the lines of the three « Voix » rows; what follows it in the journal depends on
    // whether the user is asked or the setting already decides.
    const QString audio = "La piste « Voix » n'a pas de slot Instrument (piste audio, aux ou sortie)";
    const struct {
        const char* name;
        int selected;
        bool alwaysCreate;
        std::optional<int> answer; // the button of the new-track question; none when not asked
        QString outcome;
        QStringList lines;
    } cases[] = {
        {"asked and refused",
         2,
         false,
         1,
         "error: Insertion annulée à votre demande : « Voix » n'a pas de slot Instrument (piste audio, aux ou "
         "sortie) ; aucune piste n'a été modifiée.",
         {"info: Tranche « Voix » sans slot Instrument (piste audio, aux ou sortie ?).",
          "info: " + audio + " : proposition de créer une nouvelle piste d'instrument logiciel…",
          "info: Nouvelle piste refusée : rien n'a été inséré, aucune piste modifiée."}},
        {"asked and accepted",
         2,
         false,
         0,
         "« Retro Synth » inséré (Instrument) en 1.10 s. (nouvelle piste « Inst 8 »)",
         {"info: Tranche « Voix » sans slot Instrument (piste audio, aux ou sortie ?).",
          "info: " + audio + " : proposition de créer une nouvelle piste d'instrument logiciel…",
          "info: Nouvelle piste acceptée.", "info: Menu Piste › « Nouvelle piste d’instrument logiciel ».",
          "success: Nouvelle piste d'instrument logiciel « Inst 8 » créée et sélectionnée (position 3 sur 8).",
          "info: Nouvelle piste « Inst 8 » gardée et laissée sélectionnée ; la piste « Voix » n'a pas été modifiée."}},
        {"never asked",
         2,
         true,
         std::nullopt,
         "« Retro Synth » inséré (Instrument) en 1.10 s. (nouvelle piste « Inst 8 »)",
         {"info: Tranche « Voix » sans slot Instrument (piste audio, aux ou sortie ?).",
          "info: " + audio + " : « Ne plus demander » est coché, une nouvelle piste d'instrument logiciel est créée.",
          "info: Menu Piste › « Nouvelle piste d’instrument logiciel ».",
          "success: Nouvelle piste d'instrument logiciel « Inst 8 » créée et sélectionnée (position 3 sur 8).",
          "info: Nouvelle piste « Inst 8 » gardée et laissée sélectionnée ; la piste « Voix » n'a pas été modifiée."}},
        {"a Track Stack's header",
         3,
         false,
         1,
         "error: Insertion annulée à votre demande : « Batterie » est une pile de pistes (Track Stack) ; aucune "
         "piste n'a été modifiée.",
         {"info: Tranche « Batterie » sans slot Instrument, en-tête de pile (triangle des sous-pistes).",
          "info: La piste « Batterie » est une pile de pistes (Track Stack) : proposition de créer une nouvelle piste "
          "d'instrument logiciel…",
          "info: Nouvelle piste refusée : rien n'a été inséré, aucune piste modifiée."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogicProject project = LogicProject::demo();
        project.selected = c.selected;
        startWith(project);
        // The prompter serves every row of the loop, so what it recorded is cleared to make the
        // count below concern this insertion alone.
        prompter.alerts.clear();
        // Button 0 creates the track and inserts, button 1 cancels. A row without an answer
        // scripts none, because the question must not appear.
        if (c.answer)
            prompter.answerButton(*c.answer);
        // Written for each row, false included, so that no row depends on what the one before
        // left: the stack's row must be asked although the row above it had the setting on.
        defaults.set(LogicAlerts::alwaysCreateSetting(), c.alwaysCreate);
        // Taken after startWith and before the insertion, as the reference for the check that the
        // existing tracks did not change.
        const QList<LogicProject::Track> before = logic->project().tracks;
        EXPECT_EQ(outcome(native("Retro Synth", PluginType::instrument)), c.outcome.toStdString()) << joined(journal);
        EXPECT_EQ(joined(linesWith({"sans slot Instrument", "La piste « ", "Nouvelle piste "})), joined(c.lines));
        // An assertion rather than an expectation, since front() is read just below and needs a
        // recorded alert. A failure here ends the whole test, so the rows after it do not run.
        ASSERT_EQ(prompter.alerts.size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_TRUE(prompter.alerts.front().title.endsWith(" : on ne peut pas y insérer « Retro Synth »."))
                << prompter.alerts.front().title.toStdString();
        }
        QList<LogicProject::Track> after = logic->project().tracks;
        // An empty answer never equals 0, so the row that is not asked counts as created through
        // its setting only. Both refusals give false, and the track list must then be identical
        // without any removal.
        const bool created = c.answer == 0 || c.alwaysCreate;
        if (created) {
            EXPECT_EQ(track(logic->project().selected).name, "Inst 8");
            EXPECT_EQ(track(logic->project().selected).strip.instrument, "Retro Synth");
            // The new track is third in the list, right after « Voix », but bears number 8. It is
            // therefore taken out by number, and the seven tracks left must equal the earlier list
            // in content and order.
            after.removeIf([](const LogicProject::Track& made) { return made.number == 8; });
        }
        // The start track, and every other one, as they were.
        EXPECT_TRUE(after == before);
    }
}

// The creation closes the Browser, and each way out has to bring it back: the success and the
// three errors alike. Restoring it only on the successful path would leave the user's window
// changed after a failure.
TEST_F(LogicInsertionRoadTest, TheBrowserClosedForTheNewTrackIsOpenAgainWhateverComesOfIt) {
    Look duplicate;
    // « Basse » already exists in the demo project, so the name alone cannot tell the new track
    // from the old one. The driver gives up without inserting and leaves the new track in place.
    duplicate.name = "Basse";
    Look unlisted;
    // With no delay set, the new track is never shown in the track list, and the driver has to
    // stop waiting and report it.
    unlisted.listedAfter.reset();
    Look leaving;
    // One more than the two reselections the driver tries during the creation: after the third
    // return to the start track it stops and inserts nothing.
    leaving.returns = 3;
    const struct {
        const char* name;
        Look look;
        QString outcome;
    } cases[] = {
        {"created and inserted", {}, "« Retro Synth » inséré (Instrument) en 1.10 s. (nouvelle piste « Inst 8 »)"},
        {"named like another track", duplicate,
         "error: Nouvelle piste d'instrument logiciel non créée : la nouvelle piste « Basse » porte le même nom "
         "qu'une autre piste existante ; elle est restée dans le projet (deux pistes portent ce nom : vérifiez "
         "laquelle a été créée par l'app avant d'en supprimer une). Rien n'a été inséré."},
        {"never listed", unlisted,
         "error: Nouvelle piste d'instrument logiciel non créée : aucune nouvelle piste n'est apparue dans la liste "
         "des pistes ; aucune piste n'a été modifiée (vérifiez dans Logic qu'aucune piste « Inst » n'a été ajoutée). "
         "Rien n'a été inséré."},
        {"left by the selection", leaving,
         "error: La nouvelle piste « Inst 8 » a été créée mais n'est pas restée sélectionnée : rien n'a été inséré. "
         "Elle reste dans le projet (supprimez-la si vous n'en voulez pas)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogicProject project = LogicProject::demo();
        project.selected = 2;
        project.browserShown = true;
        startWith(project);
        logic->setNewTrackLook(c.look);
        // The question is switched off, so no answer needs scripting and the rows differ only in
        // how the new track behaves.
        defaults.set(LogicAlerts::alwaysCreateSetting(), true);
        EXPECT_EQ(outcome(native("Retro Synth", PluginType::instrument)), c.outcome.toStdString()) << joined(journal);
        EXPECT_TRUE(logic->project().browserShown);
        // A single line is expected in each row, failures included: the closing announces the
        // reopening, and the reopening itself adds no line with this wording.
        EXPECT_EQ(joined(linesWith({"Browser de Logic"})),
                  "info: Browser de Logic fermé le temps de créer la nouvelle piste (rouvert à la fin).");
    }
}

// The delay decides which stage meets the return to the start track. At 1500 ms it falls within
// the creation, which retries twice and then fails; at 2000 ms it comes after the creation but
// before the press, so one reselection is enough; at 2900 ms the press is done and only the
// confirmation suffers. That last row is not an error: the text says « envoyé » instead of «
// inséré » and gives no duration.
TEST_F(LogicInsertionRoadTest, TheNewTrackLogicLetsGoOfIsSelectedAgainOrTheLoadIsNotReadOnAnotherTrack) {
    const struct {
        const char* name;
        std::chrono::milliseconds returnAfter; // after each selection of the new track
        int returns;
        QString outcome;
        QStringList lines;
    } cases[] = {
        {"during the creation, three times",
         1500ms,
         3,
         "error: La nouvelle piste « Inst 8 » a été créée mais n'est pas restée sélectionnée : rien n'a été inséré. "
         "Elle reste dans le projet (supprimez-la si vous n'en voulez pas).",
         {"warning: Logic est revenu sur la piste de départ « Voix » juste après la création (essai 1/2) : nouvelle "
          "sélection de la nouvelle piste « Inst 8 »…",
          "warning: Logic est revenu sur la piste de départ « Voix » juste après la création (essai 2/2) : nouvelle "
          "sélection de la nouvelle piste « Inst 8 »…"}},
        {"once the creation is over",
         2000ms,
         1,
         "« Retro Synth » inséré (Instrument) en 2.19 s. (nouvelle piste « Inst 8 »)",
         {"warning: Logic est revenu tout seul sur la piste de départ « Voix » : resélection de la nouvelle piste « "
          "Inst 8 » (1/2)…",
          "success: Nouvelle piste « Inst 8 » resélectionnée et stable (1/2)."}},
        // The start track's strip is not read as the new track's (Logic goes back to it after the
        // press: before the press, nothing would be pressed).
        {"while the load is watched for",
         2900ms,
         1,
         "« Retro Synth » envoyé à Logic (Instrument). (nouvelle piste « Inst 8 »)",
         {"warning: Impossible de confirmer le chargement : aucun nouveau slot occupé et aucun nom reconnu dans la "
          "tranche (slots occupés lus : « aucun »)."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogicProject project = LogicProject::demo();
        project.selected = 2;
        startWith(project);
        defaults.set(LogicAlerts::alwaysCreateSetting(), true);
        // Track 8 is the one the insertion will create and 2 is « Voix », the start track. The
        // rule is set beforehand, as the selection it reacts to happens inside the insertion.
        logic->returnSelection(8, 2, c.returnAfter, c.returns);
        EXPECT_EQ(outcome(native("Retro Synth", PluginType::instrument)), c.outcome.toStdString()) << joined(journal);
        EXPECT_EQ(joined(linesWith({"revenu", "resélectionnée", "confirmer"})), joined(c.lines));
        // The start track's strip is compared with a fresh demo project, where index 1 holds track
        // 2: an instrument pressed while Logic was back on « Voix » would show up here.
        EXPECT_EQ(track(2).strip, LogicProject::demo().tracks[1].strip);
    }
}

// A known stereo-only effect has the track switched before the menu is searched; an unknown one is
// first searched for in vain, then retried. That failed search costs the same in both settings:
// 12.60 - 4.20 = 8.40 s on the audio track, and 14.25 - 5.85 = 8.40 s with the placeholder. An
// instrument track without instrument is not switched: it needs the placeholder, or the insertion
// is refused.
TEST_F(LogicInsertionRoadTest, AStereoOnlyEffectGoesOnAMonoTrackOnceTheTrackIsStereo) {
    const QString key = "aufx:ensm:appl";
    const QString switched = "warning: Piste en Mono : Logic masque les effets stéréo uniquement. Passage en Stéréo…";
    const QString retried = "info: Nouvelle tentative d'insertion sur la tranche Stéréo…";
    const QString learnt = "info: « Ensemble » mémorisé comme plugin stéréo uniquement.";
    const QString placeholder = "info: Chargement d'un utilitaire stéréo dans le slot Instrument vide…";
    const QString hidden = "warning: Slot Instrument vide : la piste est en Mono, « Ensemble » est masqué.";
    const QString mono = "error: Aucun instrument n'est chargé sur cette piste (elle est donc en Mono) : « Ensemble » "
                         "n'est pas proposé par Logic.";
    const struct {
        const char* name;
        int selected;
        bool noInstrument; // the software instrument track has none: Logic takes it for Mono
        bool remembered;   // the effect is known to be stereo-only
        bool placeholder;  // the request loads the stereo utility first
        QString outcome;
        QStringList lines;
        // The placeholder « Gain » stays in the Instrument slot after the insertion, as it is what
        // made the strip stereo; without it the slot is still empty.
        QString instrument;
        QStringList audioFx;
    } cases[] = {
        {"remembered, on a Mono audio track",
         2,
         false,
         true,
         false,
         "« Ensemble » inséré (Audio FX) en 4.20 s.",
         {switched},
         {},
         {"Channel EQ", "Ensemble"}},
        {"hidden on a Mono audio track",
         2,
         false,
         false,
         false,
         "« Ensemble » inséré (Audio FX) en 12.60 s.",
         {switched, retried, learnt},
         {},
         {"Channel EQ", "Ensemble"}},
        {"remembered, on an instrument track without instrument", 1, true, true, false, mono, {}, {}, {"Compressor"}},
        {"remembered, the placeholder asked for",
         1,
         true,
         true,
         true,
         "« Ensemble » inséré (Audio FX) en 5.85 s.",
         {placeholder},
         "Gain",
         {"Compressor", "Ensemble"}},
        {"hidden on an instrument track without instrument", 1, true, false, false, mono, {hidden}, {}, {"Compressor"}},
        {"hidden, the placeholder asked for",
         1,
         true,
         false,
         true,
         "« Ensemble » inséré (Audio FX) en 14.25 s.",
         {hidden, placeholder, retried, learnt},
         "Gain",
         {"Compressor", "Ensemble"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogicProject project = LogicProject::demo();
        project.selected = c.selected;
        if (c.noInstrument)
            project.tracks[0].strip.instrument.clear();
        startWith(project);
        sim::logic::LogicSlotMenu::Look look;
        // The simulated menu leaves « Ensemble » out as long as the track is Mono, so a request
        // that does not know the effect only finds out by failing to see it there.
        look.stereoOnly = {"Ensemble"};
        logic->setSlotMenuLook(look);
        // The setting holds component keys, not names, and is written in each row, as an empty
        // list when the effect is not to be known, since a successful row may have stored the key.
        defaults.set(RememberedComponents::stereoOnlyKeysSetting(), c.remembered ? QStringList{key} : QStringList{});
        InsertionRequest request = native("Ensemble", PluginType::effect, key);
        request.loadStereoPlaceholder = c.placeholder;
        EXPECT_EQ(outcome(request), c.outcome.toStdString()) << joined(journal);
        EXPECT_EQ(joined(linesWith({"Passage en Stéréo", "Nouvelle tentative", "mémorisé comme", "Chargement d'un",
                                    "la piste est en Mono"})),
                  joined(c.lines));
        EXPECT_EQ(track(c.selected).strip.instrument.toStdString(), c.instrument.toStdString());
        EXPECT_EQ(joined(track(c.selected).strip.audioFx), joined(c.audioFx));
        // The key is learnt only when the retry succeeded. In the row where the effect is hidden
        // and no placeholder is asked for, the insertion fails and the list must stay empty: not
        // seeing an effect is no proof that it is stereo-only.
        EXPECT_EQ(defaults.stringArray(RememberedComponents::stereoOnlyKeysSetting()),
                  c.remembered || c.audioFx.contains("Ensemble") ? QStringList{key} : QStringList{});
    }
}

// With « Drum Machine Designer » loaded, the strip is treated as a stack, and the request decides
// the rest: an added effect goes in, a replacement or a MIDI effect is refused, and an instrument
// leads to the new-track question.
TEST_F(LogicInsertionRoadTest, OnADrumMachineDesignerStackOnlyAnEffectGoesInItsFreeSlot) {
    const QString creator = "Tranche « pile » créée par « Drum Machine Designer » : ";
    const std::string stack = "error: La piste sélectionnée est une pile « Drum Machine Designer » (sans slot "
                              "Instrument normal) : sélectionnez une piste d'instrument logiciel pour y insérer un "
                              "instrument.";
    InsertionRequest replacing = native("Channel EQ", PluginType::effect);
    replacing.replaceFirstEffect = true;
    InsertionRequest capture = native("Retro Synth", PluginType::instrument);
    // The only difference from the row above it in the table, and enough to replace the question
    // by an immediate refusal: a capture has to stay on its test track.
    capture.isCapture = true;
    const struct {
        const char* name;
        InsertionRequest request;
        std::optional<int> answer;
        std::string outcome;
        QString line;
        QStringList audioFx;
    } cases[] = {
        {"an effect",
         native("Channel EQ", PluginType::effect),
         std::nullopt,
         "« Channel EQ » inséré (Audio FX) en 2.60 s.",
         "info: " + creator + "l'effet va dans le slot Audio FX libre de la pile.",
         {"Compressor", "Channel EQ"}},
        {"an effect in place of the first one",
         replacing,
         std::nullopt,
         stack,
         "error: " + creator + "insertion Audio FX impossible.",
         {"Compressor"}},
        {"a MIDI effect",
         native("Arpeggiator", PluginType::midiProcessor),
         std::nullopt,
         stack,
         "error: " + creator + "insertion MIDI FX impossible.",
         {"Compressor"}},
        {"an instrument: a new track proposed",
         native("Retro Synth", PluginType::instrument),
         1,
         "error: Insertion annulée à votre demande : « Basse » est une pile Drum Machine Designer ; aucune piste n'a "
         "été modifiée.",
         "info: " + creator + "pas de slot Instrument normal.",
         {"Compressor"}},
        {"an instrument during a capture",
         capture,
         std::nullopt,
         stack,
         "error: " + creator + "insertion Instrument impossible.",
         {"Compressor"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogicProject project = LogicProject::demo();
        project.tracks[0].strip.instrument = "Drum Machine Designer";
        startWith(project);
        // The stack's main strip has no MIDI FX slot.
        logic->hide("inspector/strip/midiFx/0");
        // A capture works on its test track, the stack here.
        CaptureTestTrack testTrack;
        // Must be the name of the selected track, « Basse » in the demo project, for the stack
        // itself to pass as the capture's test track.
        testTrack.setValue("Basse");
        LegacyMenuDumpOnce legacyDump;
        LogicCaptureGuard guard{testTrack, legacyDump};
        // The driver is built again because the guard is handed over with its services. The guard
        // comes last in a list filled by position, so the fields before it have to be given too.
        driver.emplace(
            pid, [this](LogLevel level, const QString& text) { journal << level.rawValue() + ": " + text; },
            LogicServices{defaults, queue, clock, workspace, paths, prompter, synth, OncePerProcess::shared(), &guard});
        prompter.alerts.clear();
        if (c.answer)
            prompter.answerButton(*c.answer);
        EXPECT_EQ(outcome(c.request), c.outcome) << joined(journal);
        EXPECT_EQ(joined(linesWith({"Tranche « pile »"})), c.line.toStdString());
        EXPECT_EQ(prompter.alerts.size(), c.answer ? 1u : 0u);
        // Holds for the five rows: neither the accepted effect nor the refusals may unload the
        // instrument that makes the stack.
        EXPECT_EQ(track(1).strip.instrument, "Drum Machine Designer");
        EXPECT_EQ(joined(track(1).strip.audioFx), joined(c.audioFx));
        // The driver was given the address of a guard that lives only for this turn of the loop,
        // so it is destroyed first, while the guard still exists.
        driver.reset();
    }
}

TEST_F(LogicInsertionRoadTest, OnALargeProjectTheStripIsLocatedOnceBeforeTheMenuAndOncePerConfirmationPoll) {
    startWith(LogicProject::manyTracks(200));
    // With no delay for the menu or its submenus, the time that passes comes from the driver's own
    // waits, which is what the limit of one second at the end measures.
    logic->setMenuDelay(std::chrono::milliseconds(0));
    logic->setSlotSubmenus(true, std::chrono::milliseconds(0));
    // Each location of the selected strip reads the Mixer's selection twice (to know the Mixer, then
    // its selected strip); the Mixer is drawn anew with the strip, so the count follows it.
    std::atomic<int> locations{0};
    // Replaces the Mixer's selection getter by one that counts and still answers correctly: the
    // selected strip, or an empty list if it is not in the tree. The selected number is copied
    // from the project given, so each change installs a getter with the current one.
    const auto count = [this, &locations](const LogicProject& now) {
        const int selected = now.selected;
        if (const auto area = logic->node("mixer/strips"))
            area->setGetter("AXSelectedChildren", [this, &locations, selected](const platform::ax::Node&) {
                ++locations;
                platform::ax::Value::List strips;
                if (const auto strip = logic->node(QStringLiteral("mixer/strip/%1").arg(selected)))
                    strips.push_back(strip->element());
                return std::optional<platform::ax::Value>(platform::ax::Value(std::move(strips)));
            });
    };
    // Called once by hand, as the hook on the next line only runs at a later change, and the first
    // reads would otherwise go uncounted.
    count(logic->project());
    logic->setOnChange(count);
    // Left empty until the menu line is journalled, so a menu that never opened fails the
    // comparison instead of passing for a count of zero.
    std::optional<int> beforeMenu;
    driver.emplace(
        pid,
        [&](LogLevel level, const QString& text) {
            // This journal line marks the border between finding the slot and walking the menu. It
            // is matched word for word: if the driver's text changes, the count is never taken.
            if (text == "Menu des plugins ouvert.")
                beforeMenu = locations.load();
            journal << level.rawValue() + ": " + text;
        },
        LogicServices{defaults, queue, clock, workspace, paths, prompter, synth});
    const auto started = clock.now();
    EXPECT_EQ(outcome(native("Channel EQ", PluginType::effect)), "« Channel EQ » inséré (Audio FX) en 0.50 s.")
        << joined(journal);
    // Two reads make one location of the strip. The total of 4 checked next leaves two more for
    // the confirmation, so opening the menu and choosing in it must not search for the strip
    // again.
    EXPECT_EQ(beforeMenu, 2);
    // The first poll confirms the load.
    EXPECT_EQ(locations, 4);
    EXPECT_LE(clock.now() - started, std::chrono::seconds(1));
    // The hook refers to a counter local to this test, whereas the simulated Logic belongs to the
    // fixture, so the hook is removed before the counter goes out of scope.
    logic->setOnChange({});
}

// Sets up both sources the decision needs: the Audio Units that the simulated Logic offers in its
// menus, and the library whose names tell a MIDI-controlled effect from an instrument. start()
// replaces the driver made by startWith, because the library comes in with the services, and it
// clears the alerts so that counts begin at the insertion.
class LogicMIDIControlledEffectTest : public LogicInsertionRoadTest {
protected:
    // The simulated Logic on the demo project with two MIDI-controlled effects of Acme registered,
    // and a driver whose library lists them with an instrument.
    void start(const LogicProject& project) {
        startWith(project);
        platform::FakeComponentRegistry registry;
        registry.add(u"aumf", u"Puls", u"Acme", "Acme: Pulse Gate");
        registry.add(u"aumf", u"Echo", u"Acme", "Acme: Echo Mod");
        logic->setAudioUnits(registry.entries);
        prompter.alerts.clear();
        LogicServices services{defaults, queue, clock, workspace, paths, prompter, synth};
        services.libraryPlugins = [] {
            // « Echo Mod » is detected as a plain effect and counts as MIDI-controlled only
            // through its override. « Pulse Synth » shares its first word with « Pulse Gate »,
            // which makes the shortened name "Pulse" ambiguous.
            return QList<AudioPlugin>{
                {.name = "Pulse Gate", .detectedType = PluginType::musicEffect},
                {.name = "Echo Mod", .detectedType = PluginType::effect, .typeOverride = PluginType::musicEffect},
                {.name = "Alchemy", .detectedType = PluginType::instrument},
                {.name = "Pulse Synth", .detectedType = PluginType::generator}};
        };
        driver.emplace(
            pid, [this](LogLevel level, const QString& text) { journal << level.rawValue() + ": " + text; }, services);
    }
};

// Without a choice from the user, a track with an instrument or without Instrument slot tries
// Audio FX first, and the Instrument slot is considered once the effect is missing from that menu.
// An empty slot, or one holding another MIDI-controlled effect, is used directly. An explicit
// Audio FX choice has no fallback and ends in an error, while an explicit Instrument choice still
// asks before replacing a real instrument.
TEST_F(LogicMIDIControlledEffectTest, TheSlotIsDecidedByTheTrackAndTheUsersChoiceAndAnInstrumentIsNeverRemovedUnasked) {
    const QString name = "info: « Pulse Gate » (effet MIDI-contrôlé) → ";
    const QString afterAlchemy = name + "slot Audio FX, après le dernier effet chargé : la piste « Basse » a "
                                        "l'instrument « Alchemy », qui n'est jamais retiré sans accord.";
    const QString missing = "info: « Pulse Gate » absent du menu Audio FX de Logic.";
    const QString askAfterMissing = "info: « Pulse Gate » : absent du menu Audio FX. Confirmation demandée avant de "
                                    "remplacer l'instrument « Alchemy »…";
    const QString accepted = "info: Remplacement de l'instrument « Alchemy » accepté.";
    const QString acceptedSlot = name + "slot Instrument : remplacement de « Alchemy » accepté.";
    // Journalled before the slot is found to exist, so it is also expected in the rows where the
    // new track is then refused: it announces the road taken, not a result.
    const QString road = "info: « Pulse Gate » est un effet MIDI-contrôlé (AU aumf) : insertion dans le slot "
                         "Instrument, rubrique « AU MIDI-controlled Effects », sans changer le format Mono / Stéréo "
                         "de la piste.";
    const std::string kept =
        "error: Insertion annulée à votre demande : l'instrument « Alchemy » de la piste « Basse » "
        "est conservé ; rien n'a été inséré.";
    const std::string replaced = "« Pulse Gate » remplace « Alchemy » (Instrument) en 1.70 s.";
    const std::string inserted = "« Pulse Gate » inséré (Instrument) en 1.70 s.";
    const std::string replacedEffect = "« Pulse Gate » remplace « Echo Mod » (Instrument) en 1.70 s.";
    const std::string newTrackRefused = "error: Insertion annulée à votre demande : « Voix » n'a pas de slot "
                                        "Instrument (piste audio, aux ou sortie) ; aucune piste n'a été modifiée.";
    // The first three are states of the Instrument slot on track 1; the last selects track 2,
    // which has no such slot.
    enum Track { alchemy, empty, echoMod, audio };
    const struct {
        const char* name;
        Track track;
        std::optional<InsertionSlot> forced;
        // Button 0 accepts and 1 refuses, for the replacement question as for the new-track one. A
        // row without an answer must raise no alert.
        std::optional<int> answer;
        std::string outcome;
        QStringList lines;
        QString instrument; // after
    } cases[] = {
        {"an instrument, the effect missing from Audio FX, the replacement refused",
         alchemy,
         std::nullopt,
         1,
         kept,
         {afterAlchemy, missing, askAfterMissing},
         "Alchemy"},
        {"an instrument, the effect missing from Audio FX, the replacement accepted",
         alchemy,
         std::nullopt,
         0,
         replaced,
         {afterAlchemy, missing, askAfterMissing, accepted, acceptedSlot, road},
         "Pulse Gate"},
        {"Audio FX asked for",
         alchemy,
         InsertionSlot::audioFX,
         std::nullopt,
         "error: Élément de menu introuvable : Audio Units › Acme › Pulse Gate.",
         {name + "slot Audio FX, après le dernier effet chargé : choix du clic droit."},
         "Alchemy"},
        {"the Instrument slot asked for over an instrument",
         alchemy,
         InsertionSlot::instrument,
         0,
         replaced,
         {"info: « Pulse Gate » : slot Instrument demandé au clic droit. Confirmation demandée avant de remplacer "
          "l'instrument « Alchemy »…",
          accepted, acceptedSlot, road},
         "Pulse Gate"},
        {"an empty Instrument slot",
         empty,
         std::nullopt,
         std::nullopt,
         inserted,
         {name + "slot Instrument : slot Instrument vide.", road},
         "Pulse Gate"},
        {"an empty Instrument slot asked for",
         empty,
         InsertionSlot::instrument,
         std::nullopt,
         inserted,
         {name + "slot Instrument : choix du clic droit (slot Instrument vide).", road},
         "Pulse Gate"},
        {"a MIDI-controlled effect in the Instrument slot",
         echoMod,
         std::nullopt,
         std::nullopt,
         replacedEffect,
         {name + "slot Instrument : le slot Instrument contient déjà l'effet MIDI-contrôlé « Echo Mod ».", road},
         "Pulse Gate"},
        {"a MIDI-controlled effect in the Instrument slot asked for",
         echoMod,
         InsertionSlot::instrument,
         std::nullopt,
         replacedEffect,
         {name + "slot Instrument : choix du clic droit (slot Instrument occupé par l'effet MIDI-contrôlé « Echo "
                 "Mod »).",
          road},
         "Pulse Gate"},
        {"no Instrument slot: a new track proposed once missing from Audio FX",
         audio,
         std::nullopt,
         1,
         newTrackRefused,
         {name + "slot Audio FX, après le dernier effet chargé : la piste « Voix » n'a pas de slot Instrument (piste "
                 "audio, aux, sortie ou pile).",
          missing, name + "slot Instrument : absent du menu Audio FX.", road},
         {}},
        {"no Instrument slot asked for",
         audio,
         InsertionSlot::instrument,
         1,
         newTrackRefused,
         {name + "slot Instrument : choix du clic droit.", road},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogicProject project = LogicProject::demo();
        if (c.track == empty)
            project.tracks[0].strip.instrument.clear();
        else if (c.track == echoMod)
            project.tracks[0].strip.instrument = "Echo Mod";
        else if (c.track == audio)
            project.selected = 2;
        start(project);
        if (c.answer)
            prompter.answerButton(*c.answer);
        // Built without native(), since this is a third-party Audio Unit found under its maker's
        // name. The key repeats the type, subtype and manufacturer registered in start().
        InsertionRequest request("Pulse Gate", "Acme", PluginType::musicEffect, "aumf:Puls:Acme");
        request.forcedSlot = c.forced;
        EXPECT_EQ(outcome(request), c.outcome) << joined(journal);
        EXPECT_EQ(joined(linesWith({"(effet MIDI-contrôlé)", "« Pulse Gate » :", "absent du menu Audio FX",
                                    "Remplacement de l'instrument", "(AU aumf)"})),
                  joined(c.lines));
        EXPECT_EQ(prompter.alerts.size(), c.answer ? 1u : 0u);
        EXPECT_EQ(track(project.selected).strip.instrument.toStdString(), c.instrument.toStdString());
        // The slot chosen and the consent given are valid for one insertion. Both must be cleared
        // even when it ended in an error, or the next insertion could replace an instrument on an
        // old agreement.
        EXPECT_FALSE(driver->midiControlledPolicy().slotDecided());
        EXPECT_FALSE(driver->midiControlledPolicy().replacementAccepted());
    }
}

// Names are compared without regard to case or punctuation, so "echo-mod" matches « Echo Mod »,
// and a shortened one such as "Echo M" is accepted too. "Pulse" could be « Pulse Gate » or « Pulse
// Synth »: the doubt goes to the instrument, which is then not replaced without asking, and it is
// journalled. An empty name is not an effect.
TEST_F(LogicMIDIControlledEffectTest, TheInstrumentSlotsPlugInIsAMIDIControlledEffectByTheLibrarysNames) {
    const struct {
        QString shown;
        bool effect;
        QStringList lines;
    } cases[] = {
        {"Pulse Gate", true, {}},
        {"echo-mod", true, {}},
        {"Echo M", true, {}},
        {"Pulse",
         false,
         {"info: Slot Instrument « Pulse » : nom raccourci commun à un instrument et à un effet MIDI-contrôlé, "
          "considéré comme un instrument."}},
        {"Alchemy", false, {}},
        {"", false, {}},
    };
    start(LogicProject::demo());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        // One session serves all the names, so the journal is emptied to tie the ambiguity line to
        // the name that caused it.
        journal.clear();
        EXPECT_EQ(InsertionRoad(*driver).isMIDIControlledEffectName(c.shown), c.effect);
        EXPECT_EQ(joined(journal), joined(c.lines));
    }
}

// The binding's library lists « Pulse Gate » alone, while the fixture's driver also knows « Echo
// Mod ». The second answer being false therefore shows that the session reads the library given to
// its binding.
TEST_F(LogicMIDIControlledEffectTest, TheEditionsSessionsReadTheLibraryTheBindingIsGiven) {
    start(LogicProject::demo());
    LogicServices services{defaults, queue, clock, workspace, paths, prompter, synth};
    services.libraryPlugins = [] {
        return QList<AudioPlugin>{{.name = "Pulse Gate", .detectedType = PluginType::musicEffect}};
    };
    const LogicDAWDriver binding(services);
    const std::unique_ptr<DAWSession> session = binding.makeSession(pid, [](LogLevel, const QString&) {});
    // The cast to a reference throws if the session is of another type, which fails the test here
    // instead of going on with a null pointer.
    auto& logicSession = dynamic_cast<LogicProDriver&>(*session);
    EXPECT_TRUE(InsertionRoad(logicSession).isMIDIControlledEffectName("Pulse Gate"));
    EXPECT_FALSE(InsertionRoad(logicSession).isMIDIControlledEffectName("Echo Mod"));
}

} // namespace
