/*
 * Turns stored texts back into values, with a default for each text it does not know.
 */
#include "OrvaneCore/quick/WheelSettings.h"

namespace orvane {

HotKeyTarget WheelSettings::optionSpaceOpens(const platform::UserDefaults& defaults) {
    // The comparison is case-sensitive, so "Wheel" gives the quick search.
    return defaults.string(optionSpaceOpensKey) == QLatin1String("wheel") ? HotKeyTarget::wheel
                                                                          : HotKeyTarget::quickSearch;
}

WheelContent WheelSettings::wheelContent(const platform::UserDefaults& defaults) {
    return WheelContent::fromRaw(defaults.string(wheelContentKey)).value_or(WheelContent::favorites);
}

} // namespace orvane
