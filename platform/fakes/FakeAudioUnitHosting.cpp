/*
 * Plays out-of-process instantiation inside the test's process. A request is logged, then parked
 * in `held_`, handed to a sleeping thread or answered on the caller's thread; all three routes end
 * in answer(), which picks the refusal or the unit at that moment, not at the time of the request.
 * Completions run with the hosting's mutex released, so they may call back into it.
 */
#include "platform/fakes/FakeAudioUnitHosting.h"

#include <utility>

namespace orvane::platform {

FakeAudioUnitHosting::FakeUnit::~FakeUnit() {
    std::lock_guard lock(record_->mutex);
    record_->endThreads.push_back(std::this_thread::get_id());
}

int FakeAudioUnitHosting::FakeUnit::setFormat(Bus bus, int, double sampleRate, int channels) {
    std::lock_guard lock(mutex);
    formats.append({bus, sampleRate, channels});
    return formatStatus(bus, channels, sampleRate);
}

int FakeAudioUnitHosting::FakeUnit::allocateRenderResources() {
    std::unique_lock lock(mutex);
    ++allocations;
    // The flag is never reset: a release that comes before the wait lets it pass at once, as it
    // does every later allocation. Waiting gives up the mutex, so other calls on the unit still go
    // through.
    if (holdsAllocation)
        released_.wait(lock, [&] { return allocationReleased_; });
    if (allocationStatus == 0)
        allocated_ = true;
    return allocationStatus;
}

void FakeAudioUnitHosting::FakeUnit::releaseAllocation() {
    std::lock_guard lock(mutex);
    allocationReleased_ = true;
    released_.notify_all();
}

void FakeAudioUnitHosting::FakeUnit::deallocateRenderResources() {
    {
        std::lock_guard lock(mutex);
        allocated_ = false;
    }
    std::lock_guard lock(record_->mutex);
    record_->deallocationThreads.push_back(std::this_thread::get_id());
}

bool FakeAudioUnitHosting::FakeUnit::renderResourcesAllocated() {
    std::lock_guard lock(mutex);
    return allocated_;
}

void FakeAudioUnitHosting::FakeUnit::requestView(std::function<void(std::optional<View>)> completion) {
    if (holdsView)
        return;
    // A delayed answer carries the view as it was set at the request, not at the end of the delay.
    if (viewDelay)
        hosting_.later(*viewDelay, [completion, view = view] { completion(view); });
    else
        completion(view);
}

FakeAudioUnitHosting::~FakeAudioUnitHosting() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex);
        // The threads are moved out so that joining happens without the mutex: delayed work locks
        // it in answer(), and holding it here would deadlock.
        threads.swap(delayed_);
    }
    for (std::thread& thread : threads)
        thread.join();
}

void FakeAudioUnitHosting::later(Clock::Duration duration, std::function<void()> work) {
    Q_ASSERT(clock_);
    std::lock_guard lock(mutex);
    delayed_.emplace_back([clock = clock_, duration, work = std::move(work)] {
        clock->sleep(duration);
        work();
    });
}

void FakeAudioUnitHosting::instantiate(const Description& description, Completion completion) {
    {
        std::lock_guard lock(mutex);
        instantiations.append(description);
        if (holds) {
            held_.append(std::move(completion));
            return;
        }
    }
    if (delay)
        later(*delay, [this, completion] { answer(completion); });
    else
        answer(completion);
}

bool FakeAudioUnitHosting::finishHeld() {
    Completion completion;
    {
        std::lock_guard lock(mutex);
        if (held_.isEmpty())
            return false;
        completion = held_.takeFirst();
    }
    answer(completion);
    return true;
}

void FakeAudioUnitHosting::answer(const Completion& completion) {
    std::shared_ptr<FakeUnit> given;
    std::optional<QString> error;
    {
        std::lock_guard lock(mutex);
        error = refusal;
        // The unit is handed over once: a further answer without a new one gives null and no
        // error. A refusal leaves it in place.
        if (!refusal)
            given = std::exchange(unit, nullptr);
    }
    completion(given, error);
}

} // namespace orvane::platform
