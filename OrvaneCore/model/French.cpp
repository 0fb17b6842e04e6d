/*
 * Passes "de" on to the family module and sets guillemets with their inner spaces.
 */
#include "OrvaneCore/model/French.h"

#include "family/French.h"

namespace orvane {

QString French::de(const QString& phrase) {
    return family::French::de(phrase);
}

QString French::quoted(const QString& text) {
    return QString::fromUtf8("« ") + text + QString::fromUtf8(" »");
}

} // namespace orvane
