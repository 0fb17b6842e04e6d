/*
 * Groups a plug-in list into families with their members' keys and keeps the last result for calls
 * with equal inputs.
 */
#include "OrvaneCore/capture/CaptureFamilies.h"

namespace orvane {

const QList<CaptureFamilies::Family>& CaptureFamilies::of(const QList<AudioPlugin>& plugins) {
    const QLocale locale;
    const QString nativeKeyPrefix = AudioPlugin::nativeKeyPrefix();
    // The two short comparisons come first, so the lists are compared only when both match. The
    // returned reference is to the cache, whose content the next call with different inputs
    // replaces.
    if (nativeKeyPrefix_ == nativeKeyPrefix && locale_ == locale && plugins_ == plugins)
        return families_;
    families_.clear();
    for (PluginFamily& family : PluginFamily::group(plugins)) {
        QStringList keys;
        QStringList visualKeys;
        keys.reserve(family.variants.size());
        visualKeys.reserve(family.variants.size());
        for (const AudioPlugin& member : family.variants) {
            keys.append(member.componentKey());
            visualKeys.append(member.visualKey());
        }
        // The keys are gathered before this move, which empties the family's variants.
        families_.append({std::move(family), std::move(keys), std::move(visualKeys)});
    }
    plugins_ = plugins;
    locale_ = locale;
    nativeKeyPrefix_ = nativeKeyPrefix;
    return families_;
}

} // namespace orvane
