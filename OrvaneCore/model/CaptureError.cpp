/*
 * Words each capture failure in French from its case, its detail text if it keeps one and, for the
 * two MIDI cases, the names given by the current driver. The constructor settles case and payload,
 * then keeps the sentence as UTF-8 for what(). description() builds it afresh, so the two can
 * differ once the driver has changed.
 */
#include "OrvaneCore/model/CaptureError.h"

#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/Orvane.h"
#include "family/French.h"

namespace orvane {

namespace {

// Cases outside this list lose their payload in the constructor, so operator== never separates two
// equal cases over a stray text.
bool carriesPayload(CaptureError::Case kind) {
    return kind == CaptureError::Case::invalidComponent || kind == CaptureError::Case::outOfProcess ||
           kind == CaptureError::Case::outOfProcessTimeout;
}

} // namespace

// what_ must stay declared after kind_ and payload_: members are initialised in declaration order
// and description() reads both. A MIDI case therefore asks for the current driver already here.
CaptureError::CaptureError(Case kind, QString payload)
    : kind_(kind), payload_(carriesPayload(kind) ? std::move(payload) : QString()), what_(description().toUtf8()) {}

QString CaptureError::description() const {
    switch (kind_) {
    case Case::invalidComponent:
        if (payload_.isEmpty())
            return QStringLiteral("Identifiant de composant invalide.");
        return QStringLiteral("Identifiant de composant invalide (%1).").arg(payload_);
    case Case::outOfProcess:
    case Case::outOfProcessTimeout:
        return QStringLiteral("Échec hors processus : %1.").arg(payload_);
    case Case::instantiationFailed:
        return QStringLiteral("Impossible d'instancier l'Audio Unit (délai dépassé ou refus).");
    case Case::noInterface:
        return QStringLiteral("Ce plugin ne fournit pas d'interface graphique.");
    case Case::windowNotFound:
        return QStringLiteral("Fenêtre de capture introuvable.");
    case Case::permissionDenied:
        return QStringLiteral("Autorisation « Enregistrement de l'écran » requise.");
    case Case::encodingFailed:
        return QStringLiteral("Échec de l'enregistrement de l'image.");
    case Case::unreadableImage:
        return QStringLiteral("Image illisible.");
    case Case::blankCapture:
        return QStringLiteral("Capture vide (interface noire) : essayez un délai plus long ou l'autorisation "
                              "Enregistrement de l'écran.");
    case Case::midiFXNoInterface: {
        const auto driver = Orvane::driver();
        // One arg() call fills both names in a single pass, so a "%2" inside the first name would
        // stay as text.
        return QStringLiteral("MIDI FX sans interface graphique propre (%1 n'affiche que ses paramètres génériques) : "
                              "insérez-le dans %1 puis « Capturer la fenêtre du plugin ouverte dans %2 », ou "
                              "importez une image.")
            .arg(driver->shortName(), driver->displayName());
    }
    case Case::midiFXInstantiationFailed: {
        const auto driver = Orvane::driver();
        return QStringLiteral("MIDI FX impossible à instancier hors %1 (délai dépassé ou refus) : insérez-le dans %2 "
                              "puis « Capturer la fenêtre du plugin ouverte dans %3 », ou importez une image.")
            .arg(French::de(driver->shortName()), driver->shortName(), driver->displayName());
    }
    }
    // Reached only by a value outside the enumeration, since each case returns above.
    return {};
}

} // namespace orvane
