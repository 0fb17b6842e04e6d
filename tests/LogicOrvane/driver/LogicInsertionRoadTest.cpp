// The insertion road against the simulated Logic in process, on a virtual clock, with a scripted
// prompter and settings in memory: the slot of each type, the refusals, the new software-instrument
// track proposed for a track without Instrument slot (asked, refused, never asked, failed), the
// Browser closed for it and opened again, a Drum Machine Designer stack, Mono tracks, and the
// journal lines word for word.

#include "LogicOrvane/driver/InsertionError.h"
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

class LogicInsertionRoadTest : public ::testing::Test, protected LogicSelectionFixture {
protected:
    // One of Logic's own plug-ins.
    static InsertionRequest native(const QString& name, PluginType type, const QString& key = "aufx:logi:appl") {
        InsertionRequest request(name, "Apple", type, key);
        request.isNative = true;
        return request;
    }
    // The text returned, or "error: " and the message thrown.
    std::string outcome(const InsertionRequest& request) {
        try {
            return driver->insert(request).toStdString();
        } catch (const InsertionError& error) {
            return "error: " + error.message().toStdString();
        }
    }
    const LogicProject::Track& track(int number) const {
        project_ = logic->project();
        return *project_.track(number);
    }
    // The journal lines that begin with one of the prefixes.
    QStringList linesWith(const QStringList& prefixes) const {
        QStringList kept;
        for (const QString& line : journal)
            for (const QString& prefix : prefixes)
                if (line.contains(prefix)) {
                    kept << line;
                    break;
                }
        return kept;
    }

private:
    mutable LogicProject project_;
};

TEST_F(LogicInsertionRoadTest, EachTypeGoesIntoItsSlotAndTheLoadIsConfirmed) {
    InsertionRequest replacing = native("Channel EQ", PluginType::effect);
    replacing.replaceFirstEffect = true;
    const struct {
        const char* name;
        int selected;
        InsertionRequest request;
        QString outcome;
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
        LogicProject project = LogicProject::demo();
        project.selected = c.selected;
        startWith(project);
        EXPECT_EQ(outcome(c.request), c.outcome.toStdString()) << joined(journal);
        EXPECT_EQ(track(c.selected).strip.audioFx, c.audioFx);
        EXPECT_EQ(track(c.selected).strip.instrument, c.instrument);
        EXPECT_EQ(track(c.selected).strip.midiFx, c.midiFx);
        EXPECT_TRUE(prompter.alerts.empty());
        EXPECT_EQ(driver->insertionWindow, std::nullopt);
    }
}

TEST_F(LogicInsertionRoadTest, AnInstrumentForATrackWithoutInstrumentSlotGoesOnANewTrackOnceTheUserAgrees) {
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
        prompter.alerts.clear();
        if (c.answer)
            prompter.answerButton(*c.answer);
        defaults.set(LogicAlerts::alwaysCreateSetting(), c.alwaysCreate);
        const QList<LogicProject::Track> before = logic->project().tracks;
        EXPECT_EQ(outcome(native("Retro Synth", PluginType::instrument)), c.outcome.toStdString()) << joined(journal);
        EXPECT_EQ(joined(linesWith({"sans slot Instrument", "La piste « ", "Nouvelle piste "})), joined(c.lines));
        ASSERT_EQ(prompter.alerts.size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_TRUE(prompter.alerts.front().title.endsWith(" : on ne peut pas y insérer « Retro Synth »."))
                << prompter.alerts.front().title.toStdString();
        }
        QList<LogicProject::Track> after = logic->project().tracks;
        const bool created = c.answer == 0 || c.alwaysCreate;
        if (created) {
            EXPECT_EQ(track(logic->project().selected).name, "Inst 8");
            EXPECT_EQ(track(logic->project().selected).strip.instrument, "Retro Synth");
            after.removeIf([](const LogicProject::Track& made) { return made.number == 8; });
        }
        // The start track, and every other one, as they were.
        EXPECT_TRUE(after == before);
    }
}

TEST_F(LogicInsertionRoadTest, TheBrowserClosedForTheNewTrackIsOpenAgainWhateverComesOfIt) {
    Look duplicate;
    duplicate.name = "Basse";
    Look unlisted;
    unlisted.listedAfter.reset();
    Look leaving;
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
        defaults.set(LogicAlerts::alwaysCreateSetting(), true);
        EXPECT_EQ(outcome(native("Retro Synth", PluginType::instrument)), c.outcome.toStdString()) << joined(journal);
        EXPECT_TRUE(logic->project().browserShown);
        EXPECT_EQ(joined(linesWith({"Browser de Logic"})),
                  "info: Browser de Logic fermé le temps de créer la nouvelle piste (rouvert à la fin).");
    }
}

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
        // The start track's strip is not read as the new track's.
        {"while the load is watched for",
         2400ms,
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
        logic->returnSelection(8, 2, c.returnAfter, c.returns);
        EXPECT_EQ(outcome(native("Retro Synth", PluginType::instrument)), c.outcome.toStdString()) << joined(journal);
        EXPECT_EQ(joined(linesWith({"revenu", "resélectionnée", "confirmer"})), joined(c.lines));
        EXPECT_EQ(track(2).strip, LogicProject::demo().tracks[1].strip);
    }
}

} // namespace
