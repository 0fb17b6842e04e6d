/*
 * Checks the questions put to the user before Logic's tracks are changed: their wording, style,
 * buttons and default button, and how the reply becomes a yes or a no. Most tests queue a reply in
 * a scripted prompter, call one confirm method and then read back the request it recorded. The
 * first button means yes; the second, or no reply at all, means no. The last test asks through the
 * real Qt dialog, to see that the Return key follows the default button.
 */
#include "LogicOrvane/driver/LogicAlerts.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "platform/fakes/ScriptedPrompter.h"
#include "platform/ui/QtPrompter.h"
#include "tests/platform/ui/ModalAnswer.h"

#include <QDialog>
#include <QTest>
#include <gtest/gtest.h>

using namespace orvane::logic;
using orvane::platform::AlertRequest;
using orvane::platform::AlertResponse;
using orvane::platform::FakeUserDefaults;
using orvane::platform::ScriptedPrompter;
using Style = AlertRequest::Style;

namespace {

// Each test gets a fresh prompter and empty settings, so a reply or a stored choice cannot leak
// from one test into the next.
class LogicAlertsTest : public ::testing::Test {
protected:
    // The latest question asked. It needs at least one recorded alert, and it must be read again
    // after each new question, as the calls below do.
    const AlertRequest& asked() const { return prompter.alerts.back(); }

    ScriptedPrompter prompter;
    FakeUserDefaults defaults;
    // Declared after the prompter and the settings, since members are initialised in declaration
    // order and this one is built from both.
    LogicAlerts alerts{prompter, defaults};
};

// One queued reply serves one question.
TEST_F(LogicAlertsTest, TheStereoUtilityAndTheInstrumentReplacement) {
    prompter.answerButton(0);
    EXPECT_TRUE(alerts.confirmStereoPlaceholder());
    EXPECT_EQ(asked().style, Style::Informational);
    EXPECT_EQ(asked().title, "Aucun instrument n'est chargé sur cette piste (elle est donc en Mono).");
    EXPECT_EQ(asked().text, "Charger l'utilitaire Stéréo de Logic pour pouvoir insérer cet effet ?\n(Utility › Gain "
                            "› Stéréo, ou External Instrument › Stéréo, dans le slot Instrument.)");
    EXPECT_EQ(asked().buttons, (QStringList{"Charger l'utilitaire Stéréo", "Annuler"}));
    // Unset and 0 are both accepted, as either one leaves the first button as the default.
    EXPECT_EQ(asked().defaultButton.value_or(0), 0);
    // The reply queued above is used up, so this question gets none and must count as a refusal.
    EXPECT_FALSE(alerts.confirmStereoPlaceholder()) << "dismissed";

    prompter.answerButton(1);
    EXPECT_FALSE(alerts.confirmInstrumentReplacement("Basse", "Alchemy", "Vocoder"));
    EXPECT_EQ(asked().style, Style::Warning);
    EXPECT_EQ(asked().title, "L'instrument « Alchemy » de la piste « Basse » va être remplacé par « Vocoder ».");
    EXPECT_EQ(asked().text, "« Vocoder » est un effet MIDI-contrôlé : Logic ne le propose pas ici comme effet audio, "
                            "seulement dans le slot Instrument.\n\nRemplacer l'instrument « Alchemy » ?");
    EXPECT_EQ(asked().buttons, (QStringList{"Remplacer", "Annuler"}));
    // Button 1 is "Annuler": replacing an instrument loses the one in place, so Return must not
    // confirm it.
    EXPECT_EQ(asked().defaultButton, 1);
    prompter.answerButton(0);
    EXPECT_TRUE(alerts.confirmInstrumentReplacement("Basse", "Alchemy", "Vocoder"));
}

// Three replies are traced: cancelled with the box ticked stores nothing, accepted without the
// tick stores nothing, accepted with the tick stores true. Were a tick kept on cancel, the setting
// would say "always create" after the user had just refused.
TEST_F(LogicAlertsTest, TheNewTrackQuestionStoresItsBoxOnlyWithTheFirstButton) {
    const auto answer = [&](int button, bool ticked) {
        // The reply is built by hand because answerButton takes only a button, and this question
        // also needs the state of the box.
        prompter.alertAnswers.push_back(AlertResponse{button, ticked, {}});
        return alerts.confirmNewInstrumentTrack("Batterie", "est une pile de pistes (Track Stack)", "Alchemy");
    };
    EXPECT_FALSE(answer(1, true));
    EXPECT_FALSE(defaults.contains(LogicAlerts::alwaysCreateSetting()));
    // The second argument is a ready-made phrase with its own verb, placed straight after the
    // track's name.
    EXPECT_EQ(asked().title, "La piste « Batterie » est une pile de pistes (Track Stack) : on ne peut pas y insérer "
                             "« Alchemy ».");
    EXPECT_EQ(asked().text, "Créer une nouvelle piste d'instrument logiciel et l'y insérer ?\n(La piste « Batterie » "
                            "ne sera pas modifiée ; la nouvelle piste est gardée.)");
    EXPECT_EQ(asked().checkboxTitle, "Ne plus demander (toujours créer une nouvelle piste)");
    EXPECT_EQ(asked().buttons, (QStringList{"Créer et insérer", "Annuler"}));
    EXPECT_TRUE(answer(0, false));
    EXPECT_FALSE(defaults.contains(LogicAlerts::alwaysCreateSetting()));
    EXPECT_TRUE(answer(0, true));
    EXPECT_EQ(defaults.object(LogicAlerts::alwaysCreateSetting()), QVariant(true));
}

// Return may confirm only when both counts are known and both are zero. An unknown count is
// treated as a possible loss: no subtrack count with 0 regions still gives a warning with
// "Annuler" as the default.
TEST_F(LogicAlertsTest, TheStackReplacementLetsReturnConfirmOnlyWhenNothingCanBeLost) {
    const QString undo = "Vous pourrez annuler dans Logic avec Édition › Annuler (⌘Z).";
    const struct {
        // No value means the count could not be read, which the texts keep apart from 0: the title
        // then leaves out the bracket, and the text says the regions were not counted.
        std::optional<qint64> subtracks, regions;
        const char* title;
        QString text;
        Style style;
        // Index of the button that Return presses: 0 replaces the stack, 1 cancels.
        int returnPresses;
    } cases[] = {
        {std::nullopt, 0,
         "La piste « Batterie » est une pile Drum Machine Designer. On ne peut pas retirer Drum "
         "Machine Designer seul.",
         "Aucune région sur la piste principale de la pile.\n", Style::Warning, 1},
        {0, 0,
         "La piste « Batterie » est une pile Drum Machine Designer (0 sous-piste). On ne peut pas retirer Drum "
         "Machine Designer seul.",
         "Aucune région sur la piste principale de la pile.\n", Style::Informational, 0},
        {3, 1,
         "La piste « Batterie » est une pile Drum Machine Designer (3 sous-pistes). On ne peut pas retirer "
         "Drum Machine Designer seul.",
         "Les régions de la pile seront supprimées : 1 région sur la piste principale, plus celles des sous-pistes "
         "éventuelles.\n",
         Style::Warning, 1},
        {std::nullopt, 4,
         "La piste « Batterie » est une pile Drum Machine Designer. On ne peut pas retirer Drum "
         "Machine Designer seul.",
         "Les régions de la pile seront supprimées : 4 régions sur la piste principale.\n", Style::Warning, 1},
        {1, std::nullopt,
         "La piste « Batterie » est une pile Drum Machine Designer (1 sous-piste). On ne peut pas "
         "retirer Drum Machine Designer seul.",
         "Régions de la piste principale non comptées.\n", Style::Warning, 1},
    };
    // Button 0 is the reply in each row, so the result stays true while wording, style and default
    // vary. French plurals start at 2, hence "0 sous-piste" and "1 région" but "3 sous-pistes" and
    // "4 régions".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        prompter.answerButton(0);
        EXPECT_TRUE(alerts.confirmStackReplacement("Batterie", "Drum Machine Designer", c.subtracks, c.regions));
        EXPECT_EQ(asked().title, QString::fromUtf8(c.title));
        EXPECT_EQ(asked().text,
                  "Remplacer la pile par une nouvelle piste d'instrument logiciel vide ?\n\n" + c.text + undo);
        EXPECT_EQ(asked().style, c.style);
        EXPECT_EQ(asked().buttons, (QStringList{"Remplacer", "Annuler"}));
        EXPECT_EQ(asked().defaultButton, c.returnPresses);
    }
    // Even with nothing to lose, the second button refuses.
    prompter.answerButton(1);
    EXPECT_FALSE(alerts.confirmStackReplacement("Batterie", "Drum Machine Designer", 0, 0));
    // 2 is the smallest plural. The leading space belongs to the text, so it can follow the
    // stack's name directly.
    EXPECT_EQ(LogicAlerts::subtrackCountText(2), " (2 sous-pistes)");
}

// The instrument replacement through the windowed prompter: Return cancels, as asked.
TEST(LogicAlertsOnScreen, ReturnCancelsTheInstrumentReplacement) {
    // Made before the question is asked, because the modal dialog holds up the call below until a
    // key closes it.
    const orvane::platform::ModalAnswer pressReturn([](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Return); });
    orvane::platform::QtPrompter prompter;
    FakeUserDefaults defaults;
    EXPECT_FALSE(LogicAlerts(prompter, defaults).confirmInstrumentReplacement("Basse", "Alchemy", "Vocoder"));
}

} // namespace
