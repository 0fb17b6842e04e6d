/*
 * Labels the capsule with the format of the family's representative variant.
 */
#include "OrvaneCore/cards/FormatPicker.h"

namespace orvane {

QString FormatPicker::text(const PluginFamily& family) {
    return family.representative().format.label();
}

} // namespace orvane
