/*
 * Words the failure in French once, when the exception is built, so that what() can return a
 * pointer that lives as long as the exception.
 */
#include "LogicOrvane/driver/TrackCreationFailure.h"

namespace orvane::logic {

// what_ must stay declared after kind_ and text_, because description() reads both while what_ is
// being initialised.
TrackCreationFailure::TrackCreationFailure(Case kind, const QString& text)
    : kind_(kind), text_(text), what_(description().toUtf8()) {}

TrackCreationFailure TrackCreationFailure::notCreated(const QString& reason) {
    return {Case::notCreated, reason};
}

TrackCreationFailure TrackCreationFailure::notSelected(const QString& trackName) {
    return {Case::notSelected, trackName};
}

QString TrackCreationFailure::description() const {
    switch (kind_) {
    case Case::notCreated:
        return QStringLiteral("Nouvelle piste d'instrument logiciel non créée : %1.").arg(text_);
    case Case::notSelected:
        break;
    }
    return QStringLiteral("La nouvelle piste « %1 » a été créée mais n'est pas restée sélectionnée.").arg(text_);
}

} // namespace orvane::logic
