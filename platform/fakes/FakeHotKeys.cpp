/*
 * Keeps successful claims in a map from reference to id, and passes scripted presses to the
 * installed handler on the caller's thread. A press does not consult the held claims.
 */
#include "platform/fakes/FakeHotKeys.h"

namespace orvane::platform {

bool FakeHotKeys::installHandler(Handler handler) {
    ++installs_;
    // A failed install is counted but leaves an earlier handler in place.
    if (failInstalls)
        return false;
    handler_ = std::move(handler);
    return true;
}

HotKeys::Claim FakeHotKeys::claim(quint32 keyCode, quint32 modifiers, quint32 id) {
    claims_.append({keyCode, modifiers, id});
    // A refusal wins over `claimsWithoutReference`.
    if (const auto refusal = refusals.constFind({keyCode, modifiers}); refusal != refusals.cend())
        return {*refusal, std::nullopt};
    if (claimsWithoutReference)
        return {noErr, std::nullopt};
    const Reference reference = nextReference_++;
    held_.insert(reference, id);
    return {noErr, reference};
}

void FakeHotKeys::release(Reference reference) {
    releases_.append(reference);
    held_.remove(reference);
}

QList<quint32> FakeHotKeys::heldIDs() const {
    // References only count up, so key order is claim order: after claims 100, 101 and 102,
    // releasing 101 leaves the ids of 100 and 102.
    return held_.values();
}

qint32 FakeHotKeys::press(quint32 id) {
    const HotKeyEvent event{noErr, id};
    return deliver(&event);
}

qint32 FakeHotKeys::pressUnreadable(qint32 readStatus) {
    const HotKeyEvent event{readStatus, 0};
    return deliver(&event);
}

qint32 FakeHotKeys::pressWithoutEvent() {
    return deliver(nullptr);
}

qint32 FakeHotKeys::deliver(const HotKeyEvent* event) {
    return handler_ ? handler_(event) : eventNotHandledErr;
}

} // namespace orvane::platform
