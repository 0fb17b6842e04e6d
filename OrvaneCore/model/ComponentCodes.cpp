/*
 * Joins the three codes as text, type first, with slashes for display.
 */
#include "OrvaneCore/model/ComponentCodes.h"

#include "OrvaneCore/model/FourCharCode.h"

namespace orvane {

QString ComponentCodes::displayText() const {
    return fourCharString(type) + u'/' + fourCharString(subtype) + u'/' + fourCharString(manufacturer);
}

} // namespace orvane
