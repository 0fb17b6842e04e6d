/*
 * Gives the French title of each hot-key target, or an empty string for a value outside the cases.
 */
#include "OrvaneCore/quick/HotKeyTarget.h"

namespace orvane {

QString HotKeyTarget::title() const {
    switch (value_) {
    case quickSearch:
        return QStringLiteral("Recherche rapide");
    case wheel:
        return QStringLiteral("Roue des favoris");
    }
    return {};
}

} // namespace orvane
