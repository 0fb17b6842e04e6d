#pragma once
// Scriptable hot keys for tests: records installs, claims and releases, refuses chosen
// combinations with a chosen status, fails installs on demand and plays presses.

#include "platform/HotKeys.h"

#include <QList>
#include <QMap>
#include <utility>

namespace orvane::platform {

class FakeHotKeys : public HotKeys {
public:
    struct ClaimCall {
        quint32 keyCode = 0;
        quint32 modifiers = 0;
        quint32 id = 0;
        bool operator==(const ClaimCall&) const = default;
    };
    using Combination = std::pair<quint32, quint32>;

    bool installHandler(Handler handler) override;
    Claim claim(quint32 keyCode, quint32 modifiers, quint32 id) override;
    void release(Reference reference) override;

    // Installs fail while this is set.
    bool failInstalls = false;
    // Claims of these combinations (key code, modifiers) get their status and no reference.
    QMap<Combination, qint32> refusals;
    // Claims succeed with this status and no reference.
    bool claimsWithoutReference = false;

    int installs() const { return installs_; }
    const QList<ClaimCall>& claims() const { return claims_; }
    const QList<Reference>& releases() const { return releases_; }
    // The ids of the combinations held now, in claim order.
    QList<quint32> heldIDs() const;

    // A press of the combination claimed under `id`, as the system delivers it; the handler's
    // status, or eventNotHandledErr when no handler is installed.
    qint32 press(quint32 id);
    // An event whose id cannot be read, with the status of that read.
    qint32 pressUnreadable(qint32 readStatus);
    // A call without an event.
    qint32 pressWithoutEvent();

private:
    qint32 deliver(const HotKeyEvent* event);

    Handler handler_;
    int installs_ = 0;
    QList<ClaimCall> claims_;
    QList<Reference> releases_;
    QMap<Reference, quint32> held_;
    Reference nextReference_ = 100;
};

} // namespace orvane::platform
