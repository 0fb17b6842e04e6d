/*
 * Words the question asked before a batch and turns a caught exception into a sentence. The
 * question is built from the batch's size and options, shown through the prompter, and its answer
 * reduced to yes or no. Failures go through two layers: the test track's wording handles insertion
 * errors itself and hands other types to the general one, which leaves those it does not know to
 * the capture service. Nothing is kept between calls.
 */
#include "LogicOrvane/capture/LogicCaptureTexts.h"

#include "LogicOrvane/capture/LogicCaptureError.h"
#include "LogicOrvane/driver/InsertionError.h"
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/model/Plural.h"

#include <cmath>

namespace orvane::logic {

// Pure text building, with no dialog and no Logic access. The verb follows French number, so a
// count of 0 or 1 takes the singular and 2 the plural.
QString LogicCaptureTexts::confirmationText(int count, bool includesEffects, const std::optional<QString>& hiddenNote,
                                            double settleDelay) {
    QString text = QStringLiteral("Une piste d'instrument logiciel de test va être créée sous la piste sélectionnée, "
                                  "puis supprimée à la fin : vos pistes ne sont pas modifiées. ") +
                   Plural::counted(count, QStringLiteral("plugin")) + QLatin1Char(' ') +
                   (count > 1 ? QStringLiteral("vont y être insérés") : QStringLiteral("va y être inséré")) +
                   QStringLiteral(" tour à tour : chaque instrument remplace le slot Instrument, chaque MIDI FX le "
                                  "premier slot MIDI FX, chaque effet le premier slot Audio FX.");
    if (includesEffects)
        text += QStringLiteral(" Avant les effets audio, l'instrument est remplacé par l'utilitaire Stéréo (Utility › "
                               "Gain) pour que Logic propose les effets stéréo uniquement.");
    // Halves away from zero: 2.5 s reads ~3 s.
    text += QStringLiteral(" La fenêtre de chaque plugin s'ouvre ~") + QString::number(std::lround(settleDelay)) +
            QStringLiteral(" s, est capturée puis fermée.");
    if (hiddenNote)
        text += QStringLiteral(" Plugins visibles uniquement : ") + *hiddenNote + QLatin1Char('.');
    text += QStringLiteral("\n\nNe touchez ni à la souris ni au clavier pendant la capture (la piste de test doit "
                           "rester sélectionnée pour être supprimée). Pour l'interrompre : « Arrêter la capture » dans "
                           "le menu 🧩 de la barre des menus, ou dans la fenêtre Bibliothèque.");
    return text;
}

bool LogicCaptureTexts::confirmTestTrackCapture(int count, bool includesEffects,
                                                const std::optional<QString>& hiddenNote, double settleDelay,
                                                platform::Prompter& prompter) {
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Warning;
    request.title = QStringLiteral("Capture via Logic Pro sur une piste de test");
    request.text = confirmationText(count, includesEffects, hiddenNote, settleDelay);
    request.buttons = {QStringLiteral("Démarrer la capture"), QStringLiteral("Annuler")};
    // Button 0 is the start button by its place in the list above, so reordering that list would
    // change what counts as consent.
    return prompter.alert(request).button == 0;
}

// `error` must hold an exception, since rethrowing a null pointer is undefined. Only the stack and
// wrong-track-type failures are reworded with the track's name; other insertion errors keep their
// own message.
QString LogicCaptureTexts::testTrackFailureText(std::exception_ptr error, const std::optional<QString>& testTrackName) {
    const QString name = testTrackName.value_or(QStringLiteral("?"));
    try {
        // An exception_ptr cannot be inspected directly, so it is thrown again for the catch
        // clauses to sort it by type.
        std::rethrow_exception(error);
    } catch (const InsertionError& failure) {
        if (failure.kind() == InsertionError::Case::trackIsStack)
            return QStringLiteral("la piste de test « %1 » a été transformée en pile par « %2 »")
                .arg(name, failure.details().text);
        if (failure.kind() == InsertionError::Case::notInstrumentTrack)
            return QStringLiteral("la piste de test « %1 » n'est pas une piste d'instrument logiciel").arg(name);
        return failure.message();
    } catch (...) {
        // Inside the handler this is the same exception, passed on for the next layer to sort.
        return errorText(std::current_exception());
    }
}

QString LogicCaptureTexts::errorText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const InsertionError& failure) {
        return failure.message();
    } catch (const LogicCaptureError& failure) {
        return failure.description();
    } catch (...) {
        // Catches whatever is left, including types not derived from std::exception, so no failure
        // escapes from here.
        return VisualCaptureService::errorText(std::current_exception());
    }
}

} // namespace orvane::logic
