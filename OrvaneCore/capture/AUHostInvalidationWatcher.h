#pragma once
// Listens, for one plug-in, for any hosting connection breaking (the plug-in crashed in the
// service): marks itself once and runs its handler, outside its lock. Shared between the waiting
// capture and the hosting's broadcast, which holds it weakly.

#include "platform/AudioUnitHosting.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace orvane {

class AUHostInvalidationWatcher : public std::enable_shared_from_this<AUHostInvalidationWatcher> {
public:
    // Already listening.
    static std::shared_ptr<AUHostInvalidationWatcher> make(platform::AudioUnitHosting& hosting);
    ~AUHostInvalidationWatcher();
    AUHostInvalidationWatcher(const AUHostInvalidationWatcher&) = delete;
    AUHostInvalidationWatcher& operator=(const AUHostInvalidationWatcher&) = delete;

    // Runs the handler at once when the invalidation has already come.
    void setHandler(std::function<void()> handler);
    void clearHandler();
    bool isInvalidated() const;
    // No longer listens; the handler is gone.
    void stop();
    void markInvalidated();

private:
    explicit AUHostInvalidationWatcher(platform::AudioUnitHosting& hosting);

    platform::AudioUnitHosting& hosting_;
    mutable std::mutex mutex_;
    bool invalidated_ = false;
    std::function<void()> handler_;
    std::optional<int> token_;
};

} // namespace orvane
