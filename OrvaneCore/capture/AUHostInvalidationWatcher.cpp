/*
 * Connects one hosting subscription to a one-shot flag and handler. make() subscribes before it
 * hands the watcher out, and each broadcast reaches markInvalidated(), which sets the flag and
 * takes the handler. The mutex guards flag, handler and token, while handlers and unsubscribing
 * run outside it, so a handler may call back into the watcher.
 */
#include "OrvaneCore/capture/AUHostInvalidationWatcher.h"

namespace orvane {

AUHostInvalidationWatcher::AUHostInvalidationWatcher(platform::AudioUnitHosting& hosting) : hosting_(hosting) {}

std::shared_ptr<AUHostInvalidationWatcher> AUHostInvalidationWatcher::make(platform::AudioUnitHosting& hosting) {
    std::shared_ptr<AUHostInvalidationWatcher> watcher(new AUHostInvalidationWatcher(hosting));
    std::weak_ptr<AUHostInvalidationWatcher> weak = watcher;
    // A strong pointer here would let the registration keep the watcher alive, and its destructor
    // would then never unsubscribe.
    const int token = hosting.subscribeInvalidation([weak] {
        if (const auto alive = weak.lock())
            alive->markInvalidated();
    });
    std::lock_guard lock(watcher->mutex_);
    watcher->token_ = token;
    return watcher;
}

AUHostInvalidationWatcher::~AUHostInvalidationWatcher() {
    // A watcher nobody stopped does not leave its registration behind.
    if (token_)
        hosting_.unsubscribeInvalidation(*token_);
}

void AUHostInvalidationWatcher::setHandler(std::function<void()> handler) {
    std::unique_lock lock(mutex_);
    if (invalidated_) {
        // The handler runs on the caller's thread and is not stored; std::mutex is not recursive,
        // so a handler calling isInvalidated() under the lock would deadlock.
        lock.unlock();
        if (handler)
            handler();
        return;
    }
    handler_ = std::move(handler);
}

void AUHostInvalidationWatcher::clearHandler() {
    std::lock_guard lock(mutex_);
    handler_ = nullptr;
}

bool AUHostInvalidationWatcher::isInvalidated() const {
    std::lock_guard lock(mutex_);
    return invalidated_;
}

void AUHostInvalidationWatcher::stop() {
    std::optional<int> token;
    {
        std::lock_guard lock(mutex_);
        handler_ = nullptr;
        // Emptying the token lets a second stop(), or the destructor after it, unsubscribe
        // nothing.
        token = std::exchange(token_, std::nullopt);
    }
    if (token)
        hosting_.unsubscribeInvalidation(*token);
}

void AUHostInvalidationWatcher::markInvalidated() {
    std::function<void()> handler;
    {
        std::lock_guard lock(mutex_);
        invalidated_ = true;
        // Taking the handler out means a later broadcast finds none, so a stored handler runs at
        // most once.
        handler = std::exchange(handler_, nullptr);
    }
    if (handler)
        handler();
}

} // namespace orvane
