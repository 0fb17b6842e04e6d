/*
 * Names the channel variant of the family's representative, however many variants exist.
 */
#include "OrvaneCore/cards/VariantPicker.h"

namespace orvane {

QString VariantPicker::text(const PluginFamily& family) {
    return family.channelLabel(family.representative());
}

} // namespace orvane
