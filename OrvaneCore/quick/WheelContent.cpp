/*
 * Maps each wheel content to its labels and its successor.
 */
#include "OrvaneCore/quick/WheelContent.h"

namespace orvane {

QString WheelContent::title() const {
    switch (value_) {
    case numpad:
        return QStringLiteral("Pavé numérique");
    case favorites:
        return QStringLiteral("Favoris");
    case chains:
        return QStringLiteral("Chaînes d'effets");
    }
    return {};
}

QString WheelContent::shortTitle() const {
    // Just the chains have a shorter name; the other contents reuse title().
    return value_ == chains ? QStringLiteral("Chaînes") : title();
}

WheelContent WheelContent::next() const {
    switch (value_) {
    case numpad:
        return favorites;
    case favorites:
        return chains;
    case chains:
        return numpad;
    }
    // Reached only by a value outside the three cases, which restarts at the default content.
    return favorites;
}

} // namespace orvane
