// Insertions asked of the insertion centre with the Logic edition's driver on the simulated Logic
// in process, on virtual time: what the journal, the status and the toasts say; the stereo
// placeholder question after a Mono refusal and its one retry; a chain of three effects, one of
// them missing from Logic's menus; a slot menu that opens late, the selection changed by the user
// while the plug-in is being inserted, and Logic quitting in the middle of a chain.

#include "LogicOrvane/LogicDAWDriver.h"
#include "OrvaneCore/favorites/PluginChain.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/model/Orvane.h"
#include "platform/InputSynth.h"
#include "platform/MacKeyCodes.h"
#include "platform/ax/Node.h"
#include "platform/fakes/BundleFixture.h"
#include "sim/logic/SimulatedLogic.h"
#include "tests/support/core/HarnessLibrary.h"
#include "tests/support/core/InsertionCenterHarness.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using namespace orvane;
using namespace orvane::logic;
using Harness = orvane::testing::InsertionCenterHarness;
using Toast = Harness::Toast;
using Status = InsertionCenter::Status;
using Kind = sim::logic::LogicProject::Kind;
using sim::logic::SimulatedLogic;
using namespace std::chrono_literals;

namespace {

// The running application, the simulated Logic and the input receiver must share this number, or
// keys and clicks would not reach the Logic the driver looks at.
constexpr qint32 pid = 4321;

// Builds a plug-in as a scan would list Logic's own. The category is given in English ("Delay")
// while the simulated menus are French, so reaching « Délai » also exercises the driver's
// translation. The two-argument arg() fills both places at once, so a percent sign in the name
// would not be taken for a place.
AudioPlugin native(const QString& name, const QString& category, PluginType type = PluginType::effect) {
    return AudioPlugin{.id = QStringLiteral("logic-native:%1:%2").arg(type.rawValue(), name),
                       .name = name,
                       .manufacturer = QStringLiteral("Logic Pro"),
                       .detectedType = type,
                       .location = PluginLocation::dawNative,
                       .isNativeDAWPlugin = true,
                       .nativeCategory = category};
}

// Without a strip argument the track has no plug-ins at all, which is how "Inst 3" comes to be an
// instrument track with an empty Instrument slot.
sim::logic::LogicProject::Track track(int number, const QString& name, Kind kind,
                                      sim::logic::LogicProject::Strip strip = {}) {
    sim::logic::LogicProject::Track made;
    made.number = number;
    made.name = name;
    made.kind = kind;
    made.strip = std::move(strip);
    return made;
}

// "Audio 1" selected, an instrument track, and a software-instrument track without an instrument.
sim::logic::LogicProject project(int selected) {
    // In the strip braces the second value is the instrument and the third the list of audio
    // effects. The track number, not the list index, identifies a track: selected = 3 means "Inst
    // 3".
    sim::logic::LogicProject made;
    made.tracks = {track(1, "Audio 1", Kind::audio, {{}, {}, {"Channel EQ"}, sim::logic::LogicProject::Input::stereo}),
                   track(2, "Basse", Kind::softwareInstrument, {{}, "Alchemy", {"Compressor"}, {}}),
                   track(3, "Inst 3", Kind::softwareInstrument), track(4, "Stereo Out", Kind::output)};
    made.selected = selected;
    return made;
}

// The centre on fakes with the Logic driver as the edition's, on the simulated Logic's tree.
struct LogicCentre {
    // The body runs once the members are built, the driver included. The paths, the bundle and the
    // running application are therefore filled in after the driver was made, and must be in place
    // before the first insertion.
    explicit LogicCentre(int selected = 1) : logic(project(selected), pid, h.clock) {
        // Home and system root both lie in the temporary folder, so the bundle written below goes
        // there and a Logic installed on the machine plays no part.
        paths.home = folder.filePath("home");
        paths.systemRoot = folder.filePath("root");
        const QString bundle = paths.system("/Applications/Logic Pro.app");
        platform::BundleFixture::write(bundle, platform::BundleFixture::info("com.apple.logic10", "11.1", "6140"));
        // macOS bundles show their languages by .lproj folders. Empty ones are enough here, and
        // the journal of the Mono test shows the driver settling on fr.
        for (const char* language : {"en", "fr", "de", "es", "it"})
            QDir().mkpath(bundle + "/Contents/Resources/" + language + ".lproj");
        // Installed and running are two separate facts for the fake workspace: this line gives the
        // bundle's place, and h.workspace.running below gives the process.
        h.workspace.registered["com.apple.logic10"] = {bundle};
        running = std::make_shared<platform::FakeRunningApplication>(pid, QStringLiteral("com.apple.logic10"), bundle,
                                                                     QStringLiteral("Logic Pro"));
        h.workspace.running = {running};
        h.accessibility.addApplication(logic.application());
        input.addReceiver(pid, logic);
        // Virtual time, so no test really waits. The delay is part of the durations written in the
        // expected sentences, such as "en 1.20 s.", and of the 50 ms moment used by the selection
        // test.
        logic.setMenuDelay(std::chrono::milliseconds(100));
    }

    QStringList journal() const { return h.journal(); }
    // The lines from the first that begins with `start` on.
    static QStringList from(const QStringList& lines, const QString& start) {
        // For lines A, B, C and a start matching B the result is B, C. It lets a test skip the
        // opening lines on language and windows; with no match the list is empty, which then fails
        // the comparison.
        for (qsizetype index = 0; index < lines.size(); ++index)
            if (lines[index].startsWith(start))
                return lines.mid(index);
        return {};
    }
    // The number must belong to a track that exists, since the pointer from track() is followed
    // unchecked; for a deleted track it is null.
    QStringList audioFx(int number) const { return logic.project().track(number)->strip.audioFx; }

    // The order of these members matters. C++ builds them from top to bottom and destroys them in
    // reverse, and h lends its clock, accessibility and prompter to those below, so it has to stay
    // first.
    Harness h;
    platform::SharedInstance<platform::ax::Accessibility>::Scope scope{h.accessibility};
    QTemporaryDir folder;
    platform::AppPaths paths;
    std::shared_ptr<platform::FakeRunningApplication> running; // from the installed bundle
    sim::logic::SimulatedLogic logic;
    // Keys and clicks reach the simulated Logic.
    platform::InputSynth input{h.clock};
    // Declared after the paths and the input it is given, and before the configuration, which
    // needs a finished driver.
    std::shared_ptr<LogicDAWDriver> driver = std::make_shared<LogicDAWDriver>(
        LogicServices{h.defaults, h.queue, h.clock, h.workspace, paths, h.prompter, input});
    Orvane::ConfigurationScope configuration{QStringLiteral("LogicOrvane"), driver};
};

// The default constructor selects track 1, "Audio 1". Tests that need another selection, or a new
// state for each case, build a LogicCentre of their own.
class LogicInsertionCenterTest : public ::testing::Test, protected LogicCentre {};

// The chain holds a component key and not the plug-in itself, so the key must match one in the
// library passed to insertChain. A new id each time keeps two items apart even when they name the
// same plug-in.
PluginChain::Item item(const AudioPlugin& plugin) {
    return {.id = QUuid::createUuid(),
            .componentKey = plugin.componentKey(),
            .name = plugin.name,
            .manufacturer = plugin.manufacturer};
}

TEST_F(LogicInsertionCenterTest, AnEffectOnTheSelectedTrackIsJournaledShownAndToasted) {
    h.center.insert(native("Tape Delay", "Delay"));
    // insert() only starts the work; the results below can be read once finish() has let it run to
    // its end, hence the ASSERT.
    ASSERT_TRUE(h.finish());
    EXPECT_EQ(audioFx(1), QStringList({"Channel EQ", "Tape Delay"}));
    const QStringList lines = journal();
    EXPECT_EQ(lines.first(), "──── Insertion de « Tape Delay » (Logic Pro, Effet)");
    // The slots lie 22 pt apart: « Channel EQ » fills the one at y=170, so the menu is opened on
    // the empty one at y=192. Of the four variants offered, Stereo is taken by default.
    EXPECT_EQ(from(lines, "Tranche trouvée"),
              QStringList({"Tranche trouvée : « Audio 1 » (0.00 s).", "  y=170 [AXGroup] occupé « Channel EQ »",
                           "  y=192 [AXButton] vide Audio FX", "Actions AX du slot : AXPress, AXShowMenu",
                           "Menu ouvert via AXPress.", "Menu des plugins ouvert.",
                           "Menu : Aucun module · Amplis et pédales · Délai · Distorsion · Dynamique · Égaliseur · "
                           "Filtre · Imagerie · Mesure · Modulation · Multi-effets · Hauteur tonale · Réverbération · "
                           "Spécialisé · Utilitaire · Anciens modules",
                           "Chemin natif : Délai › Tape Delay",
                           "Variantes proposées : Mono, Stéréo, Mono->Stéréo, 5.1 (ITU 775)",
                           "Variante choisie : « Stéréo » (Stéréo par défaut).",
                           "Élément cliqué : « Tape Delay › Stéréo »", "« Tape Delay » inséré (Audio FX) en 1.20 s."}));
    // The same sentence ends the journal, the status and the last toast. A change of wording or of
    // timing has to be carried to the three.
    EXPECT_EQ(h.center.status(), Status::success("« Tape Delay » inséré (Audio FX) en 1.20 s."));
    EXPECT_EQ(h.toasts, QList<Toast>({{ToastStyle::running, "Insertion de « Tape Delay »…"},
                                      {ToastStyle::success, "« Tape Delay » inséré (Audio FX) en 1.20 s."}}));
}

TEST_F(LogicInsertionCenterTest, AnInstrumentOnAnAudioTrackGoesToANewTrackOrIsCancelledAsTheUserAnswers) {
    // The button is the index in the alert: 0 creates the track, 1 cancels. With four tracks in
    // the project the new one is called "Inst 5", yet it stands second, just after the selected
    // "Audio 1", so the expected names are not in numerical order. Cancelling gives an idle status
    // with a warning toast, not a failure.
    const struct {
        const char* label;
        int button;
        QStringList tracks;
        Status status;
        Toast last;
        QStringList lines;
    } cases[] = {
        {"« Créer et insérer »",
         0,
         {"Audio 1", "Inst 5", "Basse", "Inst 3", "Stereo Out"},
         Status::success("« Retro Synth » inséré (Instrument) en 0.90 s. (nouvelle piste « Inst 5 »)"),
         {ToastStyle::success, "« Retro Synth » inséré (Instrument) en 0.90 s. (nouvelle piste « Inst 5 »)"},
         {"Tranche trouvée : « Audio 1 » (0.00 s).",
          "  y=170 [AXGroup] occupé « Channel EQ »",
          "  y=192 [AXButton] vide Audio FX",
          "Tranche « Audio 1 » sans slot Instrument (piste audio, aux ou sortie ?).",
          "La piste « Audio 1 » n'a pas de slot Instrument (piste audio, aux ou sortie) : proposition de créer une "
          "nouvelle piste d'instrument logiciel…",
          "Nouvelle piste acceptée.",
          "Piste sélectionnée au départ : « Audio 1 » (elle ne sera pas modifiée) ; 4 en-têtes de piste visibles, "
          "piste de départ en position 1.",
          "Menu Piste › « Nouvelle piste d’instrument logiciel ».",
          "Tranche « Inst 5 » : tranche gauche de l'inspecteur (piste sélectionnée ; Mixer fermé).",
          "Nouvelle piste d'instrument logiciel « Inst 5 » créée et sélectionnée (position 2 sur 5).",
          "Fenêtre au premier plan : « Démo - Pistes » (fenêtre principale).",
          "Tranche trouvée : « Inst 5 » (0.00 s).",
          "  y=148 [AXButton] vide MIDI FX",
          "  y=170 [AXButton] vide Instrument",
          "  y=192 [AXButton] vide Audio FX",
          "Slot Instrument vide.",
          "Actions AX du slot : AXPress, AXShowMenu",
          "Menu ouvert via AXPress.",
          "Menu des plugins ouvert.",
          "Menu : Aucun module · Alchemy · Drum Kit Designer · Drum Machine Designer · Drum Synth · EFM1 (FM Synth) · "
          "ES E "
          "(Ensemble Synth) · ES M (Monophonic Synth) · ES P (Polyphonic Synth) · ES1 · ES2 · EVOC 20 PS (Vocoder "
          "Synth) · Instrument externe · Klopfgeist · Quick Sampler · Retro Synth · Sampler · Sculpture · Studio Bass "
          "· "
          "Studio Horns · Studio Piano · Studio Strings · Ultrabeat · Vintage B3 Organ · Vintage Clav · Vintage "
          "Electric Piano · Vintage Mellotron · Utilitaire",
          "Chemin natif : Retro Synth (racine du menu)",
          "Variantes proposées : Mono, Stéréo",
          "Variante choisie : « Stéréo » (Stéréo par défaut).",
          "Élément cliqué : « Retro Synth › Stéréo »",
          "Nouvelle piste « Inst 5 » gardée et laissée sélectionnée ; la piste « Audio 1 » n'a pas été modifiée.",
          "« Retro Synth » inséré (Instrument) en 0.90 s. (nouvelle piste « Inst 5 »)"}},
        {"« Annuler »",
         1,
         {"Audio 1", "Basse", "Inst 3", "Stereo Out"},
         Status::idle(),
         {ToastStyle::warning, "Insertion annulée à votre demande : « Audio 1 » n'a pas de slot Instrument (piste "
                               "audio, aux ou sortie) ; aucune piste n'a été modifiée."},
         {"Tranche trouvée : « Audio 1 » (0.00 s).", "  y=170 [AXGroup] occupé « Channel EQ »",
          "  y=192 [AXButton] vide Audio FX",
          "Tranche « Audio 1 » sans slot Instrument (piste audio, aux ou sortie ?).",
          "La piste « Audio 1 » n'a pas de slot Instrument (piste audio, aux ou sortie) : proposition de créer une "
          "nouvelle piste d'instrument logiciel…",
          "Nouvelle piste refusée : rien n'a été inséré, aucune piste modifiée.",
          "Insertion annulée à votre demande : « Audio 1 » n'a pas de slot Instrument (piste audio, aux ou sortie) ; "
          "aucune piste n'a été modifiée."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new centre for each case, as accepting the question adds a track to the project and
        // leaves it selected.
        auto fresh = std::make_unique<LogicCentre>();
        // The answer is set before the insertion starts, because the question comes up while
        // finish() is running.
        fresh->h.prompter.answerButton(c.button);
        fresh->h.center.insert(native("Retro Synth", "Synthesizer", PluginType::instrument));
        ASSERT_TRUE(fresh->h.finish());
        QStringList names;
        for (const auto& each : fresh->logic.project().tracks)
            names << each.name;
        // The order is compared as well as the names, which shows where the new track went and
        // that the cancelled case added none.
        EXPECT_EQ(names, c.tracks);
        EXPECT_EQ(fresh->h.center.status(), c.status);
        // Guards last(). Only the final toast is compared, the earlier ones being progress
        // messages.
        ASSERT_FALSE(fresh->h.toasts.isEmpty());
        EXPECT_EQ(fresh->h.toasts.last(), c.last);
        ASSERT_EQ(fresh->h.prompter.alerts.size(), 1u);
        EXPECT_EQ(fresh->h.prompter.alerts[0].buttons, QStringList({"Créer et insérer", "Annuler"}));
        EXPECT_EQ(from(fresh->journal(), "Tranche trouvée"), c.lines);
    }
}

TEST(LogicInsertionCenterMonoTest, AStereoOnlyEffectOnAMonoTrackAsksForThePlaceholderThenTriesOnceMore) {
    const struct {
        const char* label;
        int button;
        QString instrument;
        QStringList effects;
        Status status;
    } cases[] = {
        {"« Charger l'utilitaire Stéréo »",
         0,
         "Gain",
         {"Stereo Spread"},
         Status::success("« Stereo Spread » inséré (Audio FX) en 3.05 s.")},
        {"« Annuler »", 1, "", {}, Status::idle()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Track 3 has no instrument, so Logic treats it as Mono and does not offer an effect that
        // exists only in Stereo.
        LogicCentre centre(3);
        const AudioPlugin spread = native("Stereo Spread", "Imaging");
        // Stored before the insertion, as if the effect had already been found to be stereo only;
        // that knowledge is what lets the centre propose the placeholder.
        centre.h.defaults.set(RememberedComponents::stereoOnlyKeysSetting(), QStringList{spread.componentKey()});
        centre.h.prompter.answerButton(c.button);
        centre.h.center.insert(spread);
        ASSERT_TRUE(centre.h.finish());
        const sim::logic::LogicProject::Strip strip = centre.logic.project().track(3)->strip;
        EXPECT_EQ(strip.instrument, c.instrument);
        EXPECT_EQ(strip.audioFx, c.effects);
        EXPECT_EQ(centre.h.center.status(), c.status);
        // Exactly one alert: the second attempt must not ask again, whatever its result.
        ASSERT_EQ(centre.h.prompter.alerts.size(), 1u);
        EXPECT_EQ(centre.h.prompter.alerts[0].buttons, QStringList({"Charger l'utilitaire Stéréo", "Annuler"}));
        // Starts at the Mono refusal and so leaves out the first attempt. Lines beginning with
        // "Logic utilisé" are then removed, as the lists below are compared whole.
        QStringList lines = LogicCentre::from(centre.journal(), "Aucun instrument chargé");
        lines.removeIf([](const QString& line) { return line.startsWith("Logic utilisé"); });
        if (c.button == 0) {
            // The heading appears again because the retry is a full insertion that reads the
            // window and strip anew. It first loads « Gain › Stéréo » in the Instrument slot and
            // closes the window that opened with it. A second reading shows y=170 occupied, and
            // only then is the effect put in the slot at y=192. The 3.05 s cover the placeholder
            // too.
            EXPECT_EQ(
                lines,
                QStringList({"Aucun instrument chargé : piste en Mono, « Stereo Spread » masqué par Logic.",
                             "──── Insertion de « Stereo Spread » (Logic Pro, Effet)",
                             "Langue de Logic : fr — réglage : fr (langues préférées : fr-FR, fr-Latn-FR, fr) ; menu « "
                             "Édition » → fr ; fenêtre « … - Pistes » → fr",
                             "Fenêtre au premier plan : « Démo - Pistes » (fenêtre principale).",
                             "1 tranche de console trouvée (31 éléments AX parcourus).",
                             "Tranche « Inst 3 » : tranche gauche de l'inspecteur (piste sélectionnée ; Mixer fermé).",
                             "Tranche trouvée : « Inst 3 » (0.00 s).",
                             "  y=148 [AXButton] vide MIDI FX",
                             "  y=170 [AXButton] vide Instrument",
                             "  y=192 [AXButton] vide Audio FX",
                             "Chargement d'un utilitaire stéréo dans le slot Instrument vide…",
                             "Slot Instrument relu avant le clic : y=170 [AXButton] vide — 0 effet audio dessous (« "
                             "Instrument »).",
                             "Actions AX du slot : AXPress, AXShowMenu",
                             "Menu ouvert via AXPress.",
                             "Chemin : Utilitaire › Gain",
                             "Variantes proposées : Mono, Stéréo",
                             "Variante choisie : « Stéréo » (Stéréo par défaut).",
                             "Instrument utilitaire chargé : « Gain › Stéréo »",
                             "Fenêtre « Gain » ouverte par erreur : fermeture.",
                             "  y=148 [AXButton] vide MIDI FX",
                             "  y=170 [AXGroup] occupé « Gain »",
                             "  y=192 [AXButton] vide Audio FX",
                             "Actions AX du slot : AXPress, AXShowMenu",
                             "Menu ouvert via AXPress.",
                             "Menu des plugins ouvert.",
                             "Menu : Aucun module · Amplis et pédales · Délai · Distorsion · Dynamique · Égaliseur · "
                             "Filtre · Imagerie · Mesure · Modulation · Multi-effets · Hauteur tonale · Réverbération "
                             "· Spécialisé · Utilitaire · Anciens modules",
                             "Chemin natif : Imagerie › Stereo Spread",
                             "Variantes proposées : Mono, Stéréo, Mono->Stéréo, 5.1 (ITU 775)",
                             "Variante choisie : « Stéréo » (Stéréo par défaut).",
                             "Élément cliqué : « Stereo Spread › Stéréo »",
                             "« Stereo Spread » inséré (Audio FX) en 3.05 s."}));
        } else {
            // Two lines and no second heading: cancelling ends the matter without another attempt.
            EXPECT_EQ(lines,
                      QStringList({"Aucun instrument chargé : piste en Mono, « Stereo Spread » masqué par Logic.",
                                   "Insertion annulée à votre demande : chargez un instrument stéréo sur la "
                                   "piste puis réessayez."}));
        }
    }
}

TEST_F(LogicInsertionCenterTest, AChainOfThreeEffectsSkipsTheOneMissingFromLogicsMenus) {
    orvane::testing::HarnessLibrary stores{h};
    PluginLibrary& library = stores.library;
    const QList<AudioPlugin> effects{native("Tape Delay", "Delay"), native("Quantec Room Simulator", "Reverb"),
                                     native("ChromaVerb", "Reverb")};
    // insertChain finds the plug-ins through the library, so it has to know them before the chain
    // starts.
    library.setScannedPlugins(effects);
    sim::logic::LogicSlotMenu::Look lacking;
    // The effect is missing from Logic's menus but still known to the library. The failure
    // therefore comes from the search in the menus, the path this test is after, and not from an
    // unknown key.
    lacking.absent = {"Quantec Room Simulator"};
    logic.setSlotMenuLook(lacking);
    PluginChain chain{.id = QUuid::createUuid(), .name = "Espace"};
    for (const AudioPlugin& effect : effects)
        chain.items << item(effect);

    h.center.insertChain(chain, library);
    ASSERT_TRUE(h.finish());
    // The third effect follows the first directly: a skipped plug-in neither stops the chain nor
    // leaves a gap.
    EXPECT_EQ(audioFx(1), QStringList({"Channel EQ", "Tape Delay", "ChromaVerb"}));
    const QStringList lines = journal();
    const qsizetype second = lines.indexOf("──── Insertion 2/3 : Quantec Room Simulator…");
    const qsizetype third = lines.indexOf("──── Insertion 3/3 : ChromaVerb…");
    // An index of -1 would make mid() below cut the wrong lines. With headings at 30 and 56, for
    // instance, mid(30, 26) gives the second insertion alone.
    ASSERT_TRUE(second >= 0 && third > second);
    // The search widens step by step: the exact path, the effect's category, the old modules, the
    // whole menu, and at last the legacy menu, which this slot does not offer. The strip is read
    // again first, and since « Tape Delay » now fills y=192 the next empty slot is at y=214.
    // Joined text makes a failed comparison easier to read.
    EXPECT_EQ(
        lines.mid(second, third - second).join(u'\n').toStdString(),
        QStringList(
            {"──── Insertion 2/3 : Quantec Room Simulator…",
             "Fenêtre au premier plan : « Démo - Pistes » (fenêtre principale).",
             "1 tranche de console trouvée (31 éléments AX parcourus).",
             "Tranche « Audio 1 » : tranche gauche de l'inspecteur (piste sélectionnée ; Mixer fermé).",
             "Tranche trouvée : « Audio 1 » (0.00 s).",
             "  y=170 [AXGroup] occupé « Channel EQ »",
             "  y=192 [AXGroup] occupé « Tape Delay »",
             "  y=214 [AXButton] vide Audio FX",
             "Actions AX du slot : AXPress, AXShowMenu",
             "Menu ouvert via AXPress.",
             "Menu des plugins ouvert.",
             "Menu : Aucun module · Amplis et pédales · Délai · Distorsion · Dynamique · Égaliseur · Filtre · Imagerie "
             "· Mesure · Modulation · Multi-effets · Hauteur tonale · Réverbération · Spécialisé · Utilitaire · "
             "Anciens modules",
             "Pas de correspondance exacte pour « Quantec Room Simulator » : recherche approchée…",
             "« Quantec Room Simulator » absent de « Réverbération » : ChromaVerb, EnVerb, PlatinumVerb, SilverVerb, "
             "Space Designer",
             "« Quantec Room Simulator » absent de tout le sous-menu « Anciens modules » (9 éléments parcourus).",
             "« Quantec Room Simulator » absent de tout le menu (87 éléments parcourus).",
             "« Quantec Room Simulator » absent du menu normal : réouverture du menu avec les plugins legacy…",
             "Aucune action AX « menu legacy » sur ce slot.",
             "Format d'entrée de la piste : stereo (« Stéréo »).",
             "« Quantec Room Simulator » : Élément de menu introuvable : Reverb › Quantec Room Simulator (plugin natif "
             "de Logic) (menu legacy indisponible)."})
            .join(u'\n')
            .toStdString());
    // One sentence, two tones: the status counts the incomplete chain as a success, while the
    // toast shows it as a warning.
    const QString summary = "Chaîne « Espace » : 2/3 effets insérés, ignoré : Quantec Room Simulator.";
    EXPECT_EQ(lines.last(), summary);
    EXPECT_EQ(h.center.status(), Status::success(summary));
    EXPECT_EQ(h.toasts, QList<Toast>({{ToastStyle::running, "« Espace » — Insertion 1/3 : Tape Delay…"},
                                      {ToastStyle::running, "« Espace » — Insertion 2/3 : Quantec Room Simulator…"},
                                      {ToastStyle::running, "« Espace » — Insertion 3/3 : ChromaVerb…"},
                                      {ToastStyle::warning, summary}}));
}

TEST(LogicInsertionCenterLateMenuTest, AnEmptySlotsLateMenuIsWalkedAloneElseTheInsertionFailsAsAMenuThatDidNotOpen) {
    using Answer = SimulatedLogic::GestureAnswer;
    const Status notOpened = Status::failure("Le menu des plugins de Logic ne s'est pas ouvert.");
    // The delays stand on either side of two limits. At 0.5 s the menu comes within the first
    // second and is journaled as usual; at 1.1 s it is late but still the one used, whatever
    // AXShowMenu would do. At 2.5 s the driver has moved on: with AXShowMenu working, the
    // insertion is over at 2.35 s, before the late menu shows.
    const struct {
        const char* label;
        std::chrono::milliseconds after; // the press's menu shows this long after the press
        bool showMenuOpens;              // AXShowMenu opens a menu of its own
        QString line;                    // how the menu opened, or that it closed
        QStringList audioFx;
        Status status;
    } cases[] = {
        {"0.5 s",
         500ms,
         true,
         "Menu ouvert via AXPress.",
         {"Channel EQ", "Tape Delay"},
         Status::success("« Tape Delay » inséré (Audio FX) en 1.60 s.")},
        {"0.5 s, AXShowMenu opening nothing",
         500ms,
         false,
         "Menu ouvert via AXPress.",
         {"Channel EQ", "Tape Delay"},
         Status::success("« Tape Delay » inséré (Audio FX) en 1.60 s.")},
        {"1.1 s",
         1100ms,
         true,
         "Menu ouvert via AXPress, plus de 1 s après le geste.",
         {"Channel EQ", "Tape Delay"},
         Status::success("« Tape Delay » inséré (Audio FX) en 2.25 s.")},
        {"1.1 s, AXShowMenu opening nothing",
         1100ms,
         false,
         "Menu ouvert via AXPress, plus de 1 s après le geste.",
         {"Channel EQ", "Tape Delay"},
         Status::success("« Tape Delay » inséré (Audio FX) en 2.25 s.")},
        // AXShowMenu's menu is walked before the late one shows.
        {"2.5 s",
         2500ms,
         true,
         "Menu ouvert via AXShowMenu.",
         {"Channel EQ", "Tape Delay"},
         Status::success("« Tape Delay » inséré (Audio FX) en 2.35 s.")},
        // The click's menu is replaced by the late one while it is walked.
        {"2.5 s, AXShowMenu opening nothing",
         2500ms,
         false,
         "Le menu s'est fermé pendant la recherche de « Tape Delay » : rien n'a été inséré.",
         {"Channel EQ"},
         notOpened},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        LogicCentre centre;
        // Replaces the usual 100 ms delay for a press on an empty slot. It is set before the
        // insertion, as are the other answers of the simulated Logic.
        centre.logic.setSlotGesture(SimulatedLogic::SlotGesture::emptyPress, {Answer::Does::openMenu, c.after});
        // When the flag is true AXShowMenu keeps its normal behaviour; otherwise it opens nothing,
        // and the driver has to go on to a mouse click.
        if (!c.showMenuOpens)
            centre.logic.setSlotGesture(SimulatedLogic::SlotGesture::emptyShowMenu,
                                        {Answer::Does::nothing, std::nullopt});
        centre.h.center.insert(native("Tape Delay", "Delay"));
        ASSERT_TRUE(centre.h.finish());
        EXPECT_EQ(centre.audioFx(1), c.audioFx);
        EXPECT_EQ(centre.h.center.status(), c.status);
        const QStringList lines = centre.journal();
        // One line is looked for instead of the whole list, because the steps before it vary with
        // the delay.
        EXPECT_TRUE(lines.contains(c.line)) << lines.join(u'\n').toStdString();
        // A menu that closed says nothing of the plug-in.
        for (const QString& line : lines)
            EXPECT_FALSE(line.contains(" absent ")) << line.toStdString();
        // Two menus may have been opened, but a plug-in must not be picked from both. Zero is
        // allowed for the case that fails.
        EXPECT_LE(centre.logic.slotMenuPicks().size(), 1);
    }
}

TEST(LogicInsertionCenterSelectionTest, ATrackSelectedMeanwhileGetsNothingAndTheJournalSaysSo) {
    using Action = std::function<void(SimulatedLogic&)>;
    // Given straight to the simulated Logic, past the driver's InputSynth, as a key pressed by the
    // user would be. The two calls are the press and the release.
    const Action down = [](SimulatedLogic& logic) {
        logic.receiveKey(platform::MacKeyCodes::downArrow, 0, true);
        logic.receiveKey(platform::MacKeyCodes::downArrow, 0, false);
    };
    const Action clickBasse = [](SimulatedLogic& logic) {
        const auto header = logic.node("track/2/header");
        // The centre comes from the header's own position and size: at (0, 100) with 200 by 40 the
        // click falls on (100, 120).
        const QPointF centre =
            QRectF(*header->value("AXPosition")->asPoint(), *header->value("AXSize")->asSize()).center();
        logic.offerMouse(platform::InputReceiver::Mouse::LeftDown, centre, false);
        logic.offerMouse(platform::InputReceiver::Mouse::LeftUp, centre, false);
    };
    // With "Audio 1" gone the selection passes to "Basse", so the insertion meets the same change
    // of track without a key or a click.
    const Action deleteAudio = [](SimulatedLogic& logic) { logic.deleteTrackNow(1); };
    // Where the interruption falls: as the slot is pressed, between that press and the menu, or as
    // the plug-in's own menu item is pressed. The strip has to be checked again after each of
    // these steps.
    enum class Moment { slotPress, menuOpening, itemPress };
    const Status moved = Status::failure(
        "Sélectionnez une tranche dans le Mixer ou une piste (la piste sélectionnée a changé pendant l'insertion "
        "(« Basse » au lieu de « Audio 1 ») : rien n'a été inséré). Rien n'a été modifié.");
    const Status closed = Status::failure("Le menu des plugins de Logic ne s'est pas ouvert.");
    // The strip is compared once the menu is up, before it is searched; it covers the first two
    // moments.
    const QString openedOnBasse = "Menu ouvert via AXPress, mais la tranche de l'inspecteur n'est plus « Audio 1 » "
                                  "(« Basse » à la place) : menu fermé (Échap), rien n'est inséré.";
    // Here the menu was opened on the right strip and the item found, so only a last check before
    // the choice can stop the insertion.
    const QString foundOnBasse = "Élément « Tape Delay › Stéréo » trouvé, mais la tranche de l'inspecteur n'est plus "
                                 "« Audio 1 » (« Basse » à la place) : menu fermé (Échap), rien n'est inséré.";
    // A mouse click outside an open menu closes it. In that one case the driver therefore reports
    // the closed menu, not the changed track, and the status is "closed" where the others have
    // "moved".
    const QString menuClosed = "Le menu s'est fermé pendant la recherche de « Tape Delay » : rien n'a été inséré.";
    const struct {
        const char* label;
        Action action;
        Moment moment;
        Status status;
        QString line;
    } cases[] = {
        {"↓ at the slot's press", down, Moment::slotPress, moved, openedOnBasse},
        {"↓ while the menu opens", down, Moment::menuOpening, moved, openedOnBasse},
        {"↓ at the item's press", down, Moment::itemPress, moved, foundOnBasse},
        {"a click on Basse at the slot's press", clickBasse, Moment::slotPress, moved, openedOnBasse},
        {"a click on Basse while the menu opens", clickBasse, Moment::menuOpening, moved, openedOnBasse},
        {"a click on Basse at the item's press (it closes the menu)", clickBasse, Moment::itemPress, closed,
         menuClosed},
        {"Audio 1 deleted at the slot's press", deleteAudio, Moment::slotPress, moved, openedOnBasse},
        {"Audio 1 deleted while the menu opens", deleteAudio, Moment::menuOpening, moved, openedOnBasse},
        {"Audio 1 deleted at the item's press", deleteAudio, Moment::itemPress, moved, foundOnBasse},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        LogicCentre centre;
        bool done = false;
        // Called for the actions performed on the simulated Logic, the driver's own included. The
        // lambda refers to centre, done and c, which live until the end of this pass of the loop.
        centre.logic.setOnAction([&](const QString& handle, const QString& action) {
            if (done || action != "AXPress")
                return;
            const auto node = centre.logic.node(handle);
            // The node may be null, hence the test before its title is read. The title tells the
            // plug-in's item from the categories and variants, which are pressed in the same menu.
            const bool item = handle.startsWith("slotMenu/") && node &&
                              node->value("AXTitle") == platform::ax::Value(QStringLiteral("Tape Delay"));
            // For the item's press, anything but that item is passed over. For the two other
            // moments only the press on slot 1 counts, slot 0 being taken by « Channel EQ ».
            if (c.moment == Moment::itemPress ? !item : handle != "inspector/strip/audioFx/1")
                return;
            // Set before the action runs, so that an action it sets off can't start it a second
            // time.
            done = true;
            // 50 ms falls halfway through the 100 ms menu delay: the press has been made and the
            // menu is not up yet.
            if (c.moment == Moment::menuOpening)
                centre.logic.after(50ms, [&] { c.action(centre.logic); });
            else
                c.action(centre.logic);
        });
        centre.h.center.insert(native("Tape Delay", "Delay"));
        ASSERT_TRUE(centre.h.finish());
        // Proves that the interruption took place, so a handle or title that no longer matched
        // would be seen here.
        EXPECT_TRUE(done);
        EXPECT_EQ(centre.h.center.status(), c.status);
        EXPECT_TRUE(centre.journal().contains(c.line)) << centre.journal().join(u'\n').toStdString();
        // The journal claims that nothing was inserted; the simulated Logic's own record of
        // choices has to agree.
        EXPECT_TRUE(centre.logic.slotMenuPicks().isEmpty());
        const sim::logic::LogicProject after = centre.logic.project();
        // "Basse" is still found under number 2 after track 1 is deleted. It must keep «
        // Compressor » alone, since a late insertion would land there.
        EXPECT_EQ(after.track(2)->strip.audioFx, QStringList{"Compressor"});
        // Null in the cases that delete "Audio 1", where there is no strip left to compare.
        if (const auto* audio = after.track(1)) {
            EXPECT_EQ(audio->strip.audioFx, QStringList{"Channel EQ"});
        }
    }
}

TEST(LogicInsertionCenterQuitTest, LogicQuittingAtAnyInsertionOfAChainStopsItCountingThePluginsOnTheTrack) {
    const QList<AudioPlugin> effects{native("Tape Delay", "Delay"), native("Compressor", "Dynamics"),
                                     native("ChromaVerb", "Reverb"), native("Chorus", "Modulation"),
                                     native("Limiter", "Dynamics")};
    const QString notRunning =
        "Logic Pro n'est pas lancé (identifiants cherchés : « com.apple.logic10 », « com.apple.mobilelogic »).";
    // quitAt counts insertions from 1, so the loop covers Logic ending at the first, the last and
    // those between.
    for (int quitAt = 1; quitAt <= int(effects.size()); ++quitAt) {
        SCOPED_TRACE(quitAt);
        LogicCentre centre;
        // Declared after the centre whose harness it uses, so it is destroyed before it, and it
        // lasts until finish() has returned.
        orvane::testing::HarnessLibrary stores{centre.h};
        stores.library.setScannedPlugins(effects);
        // A process that ends leaves the running applications.
        centre.logic.setOnQuit([&centre] { centre.running->terminated = true; });
        // The hook above must be in place first: it marks the fake process as ended, and that is
        // how the driver's next look finds Logic not running.
        centre.logic.setQuitMoment(SimulatedLogic::QuitMoment{SimulatedLogic::QuitMoment::When::insertion, quitAt});
        PluginChain chain{.id = QUuid::createUuid(), .name = "Cinq"};
        for (const AudioPlugin& effect : effects)
            chain.items << item(effect);

        centre.h.center.insertChain(chain, stores.library);
        ASSERT_TRUE(centre.h.finish());
        QStringList onTrack{"Channel EQ"};
        // Effects placed before the quit stay on the track. For quitAt = 3 the indexes 0 and 1
        // pass, giving « Channel EQ », « Tape Delay » and « Compressor ».
        for (int index = 0; index + 1 < quitAt; ++index)
            onTrack << effects[index].name;
        EXPECT_EQ(centre.audioFx(1), onTrack);
        const int inserted = quitAt - 1;
        // French uses the singular below two, zero included: quitAt = 1 gives "0/5 effet inséré",
        // quitAt = 3 gives "2/5 effets insérés". The count leaves out « Channel EQ », which was
        // there before the chain.
        EXPECT_EQ(centre.h.center.status(),
                  Status::failure(QStringLiteral("Chaîne « Cinq » arrêtée : %1 — %2/5 %3 %4.")
                                      .arg(notRunning)
                                      .arg(inserted)
                                      .arg(inserted < 2 ? "effet" : "effets", inserted < 2 ? "inséré" : "insérés")));
        const QStringList lines = centre.journal();
        // quitAt starts at 1 and the list at 0, hence the - 1: the line must name the plug-in
        // being inserted when Logic ended.
        EXPECT_TRUE(lines.contains(QStringLiteral("« %1 » : %2").arg(effects[quitAt - 1].name, notRunning)))
            << lines.join(u'\n').toStdString();
        // The journal must not say that anything was sent to a Logic that is gone.
        for (const QString& line : lines)
            EXPECT_FALSE(line.contains("envoyé à Logic")) << line.toStdString();
    }
}

} // namespace
