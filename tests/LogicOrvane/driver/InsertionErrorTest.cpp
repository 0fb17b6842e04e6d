/*
 * Checks the error that a failed plug-in insertion raises: its French message, its kind and the
 * answers it gives through the core's DAWInsertionError. A table builds errors through the named
 * factories, or straight from a Case when nothing has to be filled in, and one loop puts each row
 * through the same checks. A second test covers equality and the trip through throw and catch. The
 * tests share no state, so they can run in any order.
 */
#include "LogicOrvane/driver/InsertionError.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::logic;
using Case = InsertionError::Case;

namespace {

// The six answers: plug-in specific, menu items, Mono-track name, analysis tip, cancelled.
struct Answers {
    // True for failures tied to the plug-in asked for or its menu entry, such as a refused menu
    // press; a missing slot or an unusable track leaves it false.
    bool pluginSpecific = false;
    // Filled only by the menuItemNotFound row that is given menu items; the row given an empty
    // list expects an empty list back.
    QStringList menuItems{};
    // Holds a name only for emptyInstrumentSlotMono, where it is the refused plug-in's own name;
    // the other rows expect no value, which differs from an empty name.
    std::optional<QString> monoName{};
    // Expected only of slotsNotFound, the failure where the slots themselves could not be located
    // on the strip.
    bool analysis = false;
    // Expected only of cancelledByUser, so that a user's refusal can be told from a failure.
    bool cancelled = false;
};

// The defaults in Answers mean "no", so a row names only the answers that differ and {} stands for
// none. Designated initialisers must follow the order of the fields, which is why pluginSpecific
// precedes menuItems. The message is written out in full, so a change of wording, accent or
// punctuation fails here. menuItemNotFound and auPluginNotInMenu have two rows each: with and
// without menu items, and with and without the trailing detail, which is added in brackets after
// the sentence.
TEST(InsertionError, EachCaseHasItsMessageAndItsAnswers) {
    const struct {
        InsertionError error;
        Case kind;
        const char* message;
        Answers answers;
    } cases[] = {
        {InsertionError::unsupportedType(PluginType::musicEffect),
         Case::unsupportedType,
         "Le type « Effet MIDI-contrôlé » ne peut pas être inséré sur une tranche.",
         {.pluginSpecific = true}},
        {InsertionError::slotsNotFound(InsertionSlot::audioFX),
         Case::slotsNotFound,
         "Emplacements Audio FX introuvables sur la tranche sélectionnée. Affichez l'inspecteur (touche I) ou le "
         "Mixer (touche X) dans Logic.",
         {.analysis = true}},
        {InsertionError::noFreeSlot(InsertionSlot::midiFX),
         Case::noFreeSlot,
         "Aucun emplacement MIDI FX libre sur la tranche sélectionnée.",
         {}},
        {InsertionError::menuItemNotFound("Acme", {"Apple", "Waves"}),
         Case::menuItemNotFound,
         "Élément de menu introuvable : Acme.",
         {.pluginSpecific = true, .menuItems = {"Apple", "Waves"}}},
        {InsertionError::menuItemNotFound("Acme", {}),
         Case::menuItemNotFound,
         "Élément de menu introuvable : Acme.",
         {.pluginSpecific = true}},
        {InsertionError::pressFailed(-25200),
         Case::pressFailed,
         "Logic a refusé la sélection du menu (erreur AX -25200).",
         {.pluginSpecific = true}},
        {InsertionError::emptyInstrumentSlotMono("Valhalla"),
         Case::emptyInstrumentSlotMono,
         "Aucun instrument n'est chargé sur cette piste (elle est donc en Mono) : « Valhalla » n'est pas proposé par "
         "Logic.",
         {.monoName = "Valhalla"}},
        {InsertionError::stripCleanupStalled("Pro-Q 3"),
         Case::stripCleanupStalled,
         "« Pro-Q 3 » n'a pas pu être retiré de la tranche (Logic n'a pas vidé le slot).",
         {}},
        {InsertionError::trackIsStack("Drum Machine Designer"),
         Case::trackIsStack,
         "La piste sélectionnée est une pile « Drum Machine Designer » (sans slot Instrument normal) : sélectionnez "
         "une piste d'instrument logiciel pour y insérer un instrument.",
         {}},
        {InsertionError::notInLogicMenus("Sculpture"),
         Case::notInLogicMenus,
         "« Sculpture » est absent des menus de cette version de Logic (renommé ou retiré ?).",
         {.pluginSpecific = true}},
        {InsertionError::auPluginNotInMenu("Diva", "Audio Units › u-he"),
         Case::auPluginNotInMenu,
         "« Diva » n'apparaît pas dans le menu de Logic (Audio Units › u-he). Il est peut-être désactivé dans Logic "
         "› Réglages › Gestionnaire de modules, ou Logic n'a pas encore fini d'analyser les plugins.",
         {.pluginSpecific = true}},
        {InsertionError::auPluginNotInMenu("Diva", "Audio Units › u-he", "Stéréo absent"),
         Case::auPluginNotInMenu,
         "« Diva » n'apparaît pas dans le menu de Logic (Audio Units › u-he). Il est peut-être désactivé dans Logic "
         "› Réglages › Gestionnaire de modules, ou Logic n'a pas encore fini d'analyser les plugins. (Stéréo absent)",
         {.pluginSpecific = true}},
        {InsertionError::testTrackNotCreated("Logic n'a pas répondu"),
         Case::testTrackNotCreated,
         "Piste de test de la capture non créée : Logic n'a pas répondu.",
         {}},
        {InsertionError::captureTrackNotSelected("Orvane Capture"),
         Case::captureTrackNotSelected,
         "La piste de test « Orvane Capture » n'est plus la piste sélectionnée dans Logic : rien n'a été inséré, pour "
         "ne pas modifier une autre piste.",
         {}},
        {InsertionError::instrumentTrackRequired("Fermez le Browser de Logic (touche B) puis recommencez."),
         Case::instrumentTrackRequired,
         "Fermez le Browser de Logic (touche B) puis recommencez.",
         {}},
        {InsertionError::cancelledByUser("Insertion annulée à votre demande."),
         Case::cancelledByUser,
         "Insertion annulée à votre demande.",
         {.cancelled = true}},
        {InsertionError::stackNotReplaced("La pile est restée."), Case::stackNotReplaced, "La pile est restée.", {}},
        {InsertionError::noStripSelected("aucune tranche"),
         Case::noStripSelected,
         "Sélectionnez une tranche dans le Mixer ou une piste (aucune tranche). Rien n'a été modifié.",
         {}},
        {InsertionError::stripWithoutSlots("Master"),
         Case::stripWithoutSlots,
         "La tranche « Master » n'a aucun emplacement de plugin dans Logic : choisissez une autre tranche (Stereo "
         "Out, par exemple). Rien n'a été modifié.",
         {}},
        {InsertionError::mainWindowUnavailable("Fenêtre principale du projet illisible. Rien n'a été modifié."),
         Case::mainWindowUnavailable,
         "Fenêtre principale du projet illisible. Rien n'a été modifié.",
         {}},
        {InsertionError(Case::noMainWindow),
         Case::noMainWindow,
         "Fenêtre principale de Logic Pro introuvable (aucun projet ouvert ?).",
         {}},
        {InsertionError(Case::notInstrumentTrack),
         Case::notInstrumentTrack,
         "La piste sélectionnée n'est pas une piste d'instrument logiciel.",
         {}},
        {InsertionError(Case::menuDidNotOpen),
         Case::menuDidNotOpen,
         "Le menu des plugins de Logic ne s'est pas ouvert.",
         {}},
        {InsertionError(Case::stereoSwitchFailed),
         Case::stereoSwitchFailed,
         "Impossible de passer la piste en Stéréo : cliquez sur le bouton de format d'entrée (à côté de l'entrée) "
         "puis réessayez.",
         {.pluginSpecific = true}},
        {InsertionError(Case::placeholderNotFound),
         Case::placeholderNotFound,
         "Utilitaire stéréo introuvable dans le menu Instrument (Utility › Gain ou External Instrument).",
         {.pluginSpecific = true}},
    };
    // Collects the distinct kinds met in the table; a kind with two rows counts once.
    QSet<int> kinds;
    for (const auto& c : cases) {
        // Names the failing row by its message. The checks below are non-fatal, so one wrong row
        // does not hide the next.
        SCOPED_TRACE(c.message);
        // This is the kind the row expects; the next check ties it to the kind the error really
        // carries.
        kinds.insert(int(c.kind));
        EXPECT_EQ(c.error.kind(), c.kind);
        // The literals hold accents and guillemets, so they are decoded as UTF-8 before the
        // comparison.
        EXPECT_EQ(c.error.message(), QString::fromUtf8(c.message));
        EXPECT_EQ(c.error.description(), c.error.message());
        // Compared byte by byte, so what() has to give the whole message in UTF-8, accents
        // included, and not a Latin-1 or shortened form.
        EXPECT_STREQ(c.error.what(), c.message);
        // The answers are read through the base type, as code that knows only the core's error
        // would read them. An answer that Logic's error failed to supply through that interface
        // would show up here.
        const DAWInsertionError& asCore = c.error;
        EXPECT_EQ(asCore.isPluginSpecific(), c.answers.pluginSpecific);
        EXPECT_EQ(asCore.menuItems(), c.answers.menuItems);
        EXPECT_EQ(asCore.monoTrackPluginName(), c.answers.monoName);
        EXPECT_EQ(asCore.suggestsInterfaceAnalysis(), c.answers.analysis);
        EXPECT_EQ(asCore.isCancelledByUser(), c.answers.cancelled);
    }
    // The table has 25 rows, and two kinds appear twice, which leaves 23. The next line ties that
    // count to the enumeration: numbered from 0, a last case of 22 makes 23 cases. A case inserted
    // before placeholderNotFound moves it to 23 and fails the check until the table and both
    // numbers are brought up to date.
    EXPECT_EQ(kinds.size(), 23) << "every case is in the table";
    EXPECT_EQ(int(Case::placeholderNotFound), 22);
}

// Equality has to cover the values an error carries and not just its kind.
TEST(InsertionError, IsAValueThrownAndCaughtAsTheCoresError) {
    const InsertionError error = InsertionError::menuItemNotFound("Acme", {"Apple"});
    EXPECT_EQ(error, InsertionError::menuItemNotFound("Acme", {"Apple"}));
    // Both errors read "Élément de menu introuvable : Acme.", so comparing kinds or messages would
    // call them equal; only the menu items tell them apart.
    EXPECT_NE(error, InsertionError::menuItemNotFound("Acme", {}));
    EXPECT_NE(InsertionError(Case::noMainWindow), InsertionError(Case::menuDidNotOpen));
    // Caught by reference to the base: catching by value would slice the object down to its core
    // part. The message and the menu items must still be there after the throw has copied the
    // error.
    try {
        throw error;
    } catch (const DAWInsertionError& caught) {
        EXPECT_EQ(caught.message(), error.message());
        EXPECT_EQ(caught.menuItems(), QStringList{"Apple"});
    }
}

} // namespace
