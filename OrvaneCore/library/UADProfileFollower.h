#pragma once
// What the library tells the UAD profile's store: the third-party plug-ins of every finished
// scan, and each plug-in the user shows again after the profile hid it. UADAuthorizationStore is
// the follower; the edition's start-up installs the shared store as the shared follower. Until
// then nothing follows.

#include "OrvaneCore/model/AudioPlugin.h"

#include <QList>
#include <QString>
#include <memory>

namespace orvane {

class UADProfileFollower {
public:
    virtual ~UADProfileFollower() = default;

    // Main thread only.
    virtual void reapplyToNewPlugins(const QList<AudioPlugin>& plugins) = 0;
    // The user's choice against the profile's verdict for the key (true = shown).
    virtual void setCorrection(const QString& componentKey, bool visible) = 0;

    // The installed follower, else one that does nothing.
    static UADProfileFollower& shared();
    static std::unique_ptr<UADProfileFollower> makeShared();
};

} // namespace orvane
