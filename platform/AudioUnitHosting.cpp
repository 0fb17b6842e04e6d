/*
 * Keeps the list of invalidation handlers behind a mutex and supplies the shared hosting object,
 * which makeShared builds as a LinuxAudioUnitHosting.
 */
#include "platform/AudioUnitHosting.h"

#include "platform/LinuxAudioUnitHosting.h"
#include "platform/SharedInstance.h"

#include <vector>

namespace orvane::platform {

int AudioUnitHosting::subscribeInvalidation(std::function<void()> handler) {
    std::lock_guard lock(mutex_);
    const int id = nextSubscription_++;
    subscribers_.emplace(id, std::make_shared<std::function<void()>>(std::move(handler)));
    return id;
}

void AudioUnitHosting::unsubscribeInvalidation(int subscription) {
    std::lock_guard lock(mutex_);
    subscribers_.erase(subscription);
}

void AudioUnitHosting::broadcastInvalidation() {
    // The copied pointers keep each handler alive while it runs, and a handler may subscribe or
    // unsubscribe without deadlock. One unsubscribed after the copy can still run once.
    std::vector<std::shared_ptr<std::function<void()>>> handlers;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [id, handler] : subscribers_)
            handlers.push_back(handler);
    }
    for (const auto& handler : handlers)
        (*handler)();
}

AudioUnitHosting& AudioUnitHosting::shared() {
    return SharedInstance<AudioUnitHosting>::get();
}

std::unique_ptr<AudioUnitHosting> AudioUnitHosting::makeShared() {
    return std::make_unique<LinuxAudioUnitHosting>();
}

} // namespace orvane::platform
