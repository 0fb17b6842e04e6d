// The question put before a capture run inside Logic and the wording of test-track failures.
#include "LogicOrvane/capture/LogicCaptureTexts.h"

#include "LogicOrvane/capture/LogicCaptureError.h"
#include "LogicOrvane/driver/InsertionError.h"
#include "OrvaneCore/model/CaptureError.h"
#include "platform/fakes/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace orvane::logic {
namespace {

// Checks the French texts shown around a capture on a test track. A scripted prompter answers the
// confirmation with a chosen button and keeps each alert, so the tests can compare the result with
// the exact wording. The second test turns exceptions into failure texts, with or without a known
// track name.
TEST(LogicCaptureTexts, TheConfirmationWarnsNamesTheCountAndStartsOnlyOnItsFirstButton) {
    platform::ScriptedPrompter prompter;
    // The answer is queued before the question is put: 0 presses the start button, and 1, used
    // further down, presses the cancel button and yields false.
    prompter.answerButton(0);
    EXPECT_TRUE(LogicCaptureTexts::confirmTestTrackCapture(1, false, std::nullopt, 3.0, prompter));
    // An assertion that stops the test, because front() on an empty list is undefined.
    ASSERT_EQ(prompter.alerts.size(), 1u);
    const platform::AlertRequest& alert = prompter.alerts.front();
    EXPECT_EQ(alert.style, platform::AlertRequest::Style::Warning);
    EXPECT_EQ(alert.title, "Capture via Logic Pro sur une piste de test");
    EXPECT_EQ(alert.buttons, (QStringList{"Démarrer la capture", "Annuler"}));
    EXPECT_EQ(alert.defaultButton, std::nullopt) << "the first button is the default";
    EXPECT_EQ(alert.text,
              "Une piste d'instrument logiciel de test va être créée sous la piste sélectionnée, puis supprimée à la "
              "fin : vos pistes ne sont pas modifiées. 1 plugin va y être inséré tour à tour : chaque instrument "
              "remplace le slot Instrument, chaque MIDI FX le premier slot MIDI FX, chaque effet le premier slot "
              "Audio FX. La fenêtre de chaque plugin s'ouvre ~3 s, est capturée puis fermée.\n\nNe touchez ni à la "
              "souris ni au clavier pendant la capture (la piste de test doit rester sélectionnée pour être "
              "supprimée). Pour l'interrompre : « Arrêter la capture » dans le menu 🧩 de la barre des menus, ou "
              "dans la fenêtre Bibliothèque.");

    prompter.answerButton(1);
    // The count 2 switches the sentence to the plural, true adds the passage on the Gain utility,
    // and the note is placed after the list of steps. A duration of 2.5 reads ~3 s, while 2.4
    // below reads ~2 s: rounding to the nearest second, halves upwards.
    EXPECT_FALSE(LogicCaptureTexts::confirmTestTrackCapture(2, true, QStringLiteral("3 masqués"), 2.5, prompter));
    // The prompter still holds the first alert, so the new one is the last.
    const QString text = prompter.alerts.back().text;
    EXPECT_TRUE(text.contains(" 2 plugins vont y être insérés tour à tour : ")) << text.toStdString();
    EXPECT_TRUE(text.contains(" premier slot Audio FX. Avant les effets audio, l'instrument est remplacé par "
                              "l'utilitaire Stéréo (Utility › Gain) pour que Logic propose les effets stéréo "
                              "uniquement. La fenêtre de chaque plugin s'ouvre ~3 s, est capturée puis fermée. "
                              "Plugins visibles uniquement : 3 masqués.\n\nNe touchez"))
        << text.toStdString();

    // French keeps the singular for zero, so 0 must not take the plural form.
    EXPECT_TRUE(
        LogicCaptureTexts::confirmationText(0, false, std::nullopt, 2.4).contains(" 0 plugin va y être inséré"));
    EXPECT_TRUE(LogicCaptureTexts::confirmationText(1, false, std::nullopt, 2.4).contains("s'ouvre ~2 s,"));
}

TEST(LogicCaptureTexts, TestTrackFailuresNameTheTrackOrAQuestionMark) {
    struct Case {
        std::exception_ptr error;
        // Without a name, a text that mentions the track shows a question mark in its place.
        std::optional<QString> name;
        QString text;
    };
    // The first two failures are worded around the track name. The third ignores the name given,
    // since the track was never created, and the last two fall back on the error's own
    // description.
    const Case cases[] = {
        {std::make_exception_ptr(InsertionError::trackIsStack(QStringLiteral("Drum Machine Designer"))),
         QStringLiteral("Inst 3"),
         "la piste de test « Inst 3 » a été transformée en pile par « Drum Machine Designer »"},
        {std::make_exception_ptr(InsertionError(InsertionError::Case::notInstrumentTrack)), std::nullopt,
         "la piste de test « ? » n'est pas une piste d'instrument logiciel"},
        {std::make_exception_ptr(InsertionError::testTrackNotCreated(QStringLiteral("aucune piste apparue"))),
         QStringLiteral("Inst 3"), "Piste de test de la capture non créée : aucune piste apparue."},
        {std::make_exception_ptr(LogicCaptureError::noLogicPluginWindow()), std::nullopt,
         LogicCaptureError::noLogicPluginWindow().description()},
        {std::make_exception_ptr(CaptureError(CaptureError::Case::blankCapture)), std::nullopt,
         CaptureError(CaptureError::Case::blankCapture).description()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LogicCaptureTexts::testTrackFailureText(c.error, c.name), c.text);
}

} // namespace
} // namespace orvane::logic
