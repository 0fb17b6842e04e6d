/*
 * Decides which plug-ins a test's capture offers and resets its unavailable marks, signalling only
 * a real change.
 */
#include "tests/support/core/FakeDAWVisualCapture.h"

namespace orvane::testing {

QList<AudioPlugin> FakeDAWVisualCapture::capturablePlugins(const QList<AudioPlugin>& nativePlugins,
                                                           const QList<AudioPlugin>& otherPlugins, bool) const {
    QList<AudioPlugin> kept;
    // Natives come first and each list keeps its order; the onlyMissing argument has no effect
    // here.
    for (const AudioPlugin& plugin : nativePlugins + otherPlugins) {
        if (!capturable || capturable(plugin))
            kept.append(plugin);
    }
    return kept;
}

void FakeDAWVisualCapture::clearUnavailableMarks() {
    ++unavailableClears;
    if (unavailable.isEmpty())
        return;
    unavailable.clear();
    emit unavailableNativeKeysChanged();
}

} // namespace orvane::testing
