/*
 * Gives access to the one shared instance, built on the X11 backend, and words the claim statuses
 * for the log.
 */
#include "platform/HotKeys.h"

#include "platform/SharedInstance.h"
#include "platform/X11HotKeys.h"

namespace orvane::platform {

HotKeys& HotKeys::shared() {
    return SharedInstance<HotKeys>::get();
}

QString HotKeys::refusalText(qint32 status) const {
    switch (status) {
    // `Claim` keeps status and reference apart, so a claim may report noErr and still carry no
    // reference; this text covers that case.
    case noErr:
        return QStringLiteral("le système n'a rendu aucune référence pour la combinaison");
    case eventHotKeyExistsErr:
        return QStringLiteral("la combinaison est déjà prise par une autre application");
    case eventHotKeyInvalidErr:
        return QStringLiteral("la combinaison n'a pas pu être prise (touche absente du clavier ou refus du système)");
    default:
        return QStringLiteral("erreur inattendue du système");
    }
}

std::unique_ptr<HotKeys> HotKeys::makeShared() {
    return std::make_unique<X11HotKeys>();
}

} // namespace orvane::platform
