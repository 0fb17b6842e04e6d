/*
 * Pairs each failure kind with its French sentence and keeps that sentence as UTF-8 bytes, so the
 * pointer from what() stays valid as long as the exception.
 */
#include "OrvaneCore/capture/CaptureError.h"

namespace orvane {

// description() reads kind_, so kind_ must stay declared before what_.
CaptureError::CaptureError(Case kind) : kind_(kind), what_(description().toUtf8()) {}

QString CaptureError::description() const {
    switch (kind_) {
    case Case::encodingFailed:
        return QStringLiteral("Échec de l'enregistrement de l'image.");
    case Case::unreadableImage:
        return QStringLiteral("Image illisible.");
    }
    return {};
}

} // namespace orvane
