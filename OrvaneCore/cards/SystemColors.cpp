/*
 * Supplies two fixed, opaque RGB tints, built anew at each call.
 */
#include "OrvaneCore/cards/SystemColors.h"

namespace orvane {

QColor SystemColors::accent() {
    return QColor(10, 132, 255);
}

QColor SystemColors::yellow() {
    return QColor(255, 214, 10);
}

} // namespace orvane
