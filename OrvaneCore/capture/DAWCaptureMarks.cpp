/*
 * Changes to the unavailable keys all go through one setter, which compares whole sets and runs
 * the callback only when they differ. The hidden note is separate: taking it empties it in the
 * same step and notifies nobody.
 */
#include "OrvaneCore/capture/DAWCaptureMarks.h"

#include <utility>

namespace orvane {

DAWCaptureMarks::DAWCaptureMarks(std::function<void()> changed) : changed_(std::move(changed)) {}

void DAWCaptureMarks::setUnavailableNativeKeys(const QSet<QString>& keys) {
    if (keys == unavailableNativeKeys_)
        return;
    unavailableNativeKeys_ = keys;
    if (changed_)
        changed_();
}

void DAWCaptureMarks::markNativeUnavailable(const QString& componentKey) {
    // Works on a copy so that the setter can compare old with new; a key already marked gives an
    // equal set and no callback.
    QSet<QString> keys = unavailableNativeKeys_;
    keys.insert(componentKey);
    setUnavailableNativeKeys(keys);
}

void DAWCaptureMarks::clearUnavailableMarks() {
    setUnavailableNativeKeys({});
}

std::optional<QString> DAWCaptureMarks::takePendingHiddenNote() {
    return std::exchange(pendingHiddenNote_, std::nullopt);
}

} // namespace orvane
