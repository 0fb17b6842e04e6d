/*
 * Supplies the shared follower's default, an object whose two methods do nothing, so that callers
 * can notify shared() without testing whether a follower exists.
 */
#include "OrvaneCore/library/UADProfileFollower.h"

#include "platform/SharedInstance.h"

namespace orvane {

namespace {

class NoFollower : public UADProfileFollower {
public:
    void reapplyToNewPlugins(const QList<AudioPlugin>&) override {}
    void setCorrection(const QString&, bool) override {}
};

} // namespace

UADProfileFollower& UADProfileFollower::shared() {
    return platform::SharedInstance<UADProfileFollower>::get();
}

std::unique_ptr<UADProfileFollower> UADProfileFollower::makeShared() {
    return std::make_unique<NoFollower>();
}

} // namespace orvane
