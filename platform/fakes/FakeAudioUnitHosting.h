#pragma once
// Out-of-process hosting for tests, in process: instantiations answer at once with the scripted
// unit or refusal, after a delay on the test's clock, or are held until the test finishes them;
// units script their capabilities, buses, refused formats, allocation and view; calls and the
// threads of deallocations and of the units' ends are recorded. Safe from any thread.

#include "platform/AudioUnitHosting.h"
#include "platform/Clock.h"

#include <QList>
#include <condition_variable>
#include <thread>
#include <vector>

namespace orvane::platform {

class FakeAudioUnitHosting : public AudioUnitHosting {
public:
    // What happened to units, kept after they are gone.
    struct Record {
        std::mutex mutex;
        std::vector<std::thread::id> deallocationThreads;
        std::vector<std::thread::id> endThreads;
    };

    class FakeUnit : public Unit {
    public:
        FakeUnit(FakeAudioUnitHosting& hosting, std::shared_ptr<Record> record)
            : hosting_(hosting), record_(std::move(record)) {}
        ~FakeUnit() override;

        std::optional<QList<int>> channelCapabilities() override { return capabilities; }
        int busCount(Bus bus) override { return bus == Bus::input ? inputBuses : outputBuses; }
        int setFormat(Bus bus, int index, double sampleRate, int channels) override;
        int allocateRenderResources() override;
        void deallocateRenderResources() override;
        bool renderResourcesAllocated() override;
        void requestView(std::function<void(std::optional<View>)> completion) override;

        // Lets a held allocation go on.
        void releaseAllocation();

        std::optional<QList<int>> capabilities;
        int inputBuses = 1;
        int outputBuses = 1;
        // The status of setting a format; 0 accepts.
        std::function<int(Bus, int channels, double sampleRate)> formatStatus = [](Bus, int, double) { return 0; };
        int allocationStatus = 0;
        bool holdsAllocation = false; // allocation waits for releaseAllocation()
        std::optional<View> view;
        bool holdsView = false;                   // the view request never answers
        std::optional<Clock::Duration> viewDelay; // on the hosting's clock

        struct Format {
            Bus bus;
            double sampleRate;
            int channels;
            bool operator==(const Format&) const = default;
        };
        std::mutex mutex;
        QList<Format> formats;
        int allocations = 0;

    private:
        FakeAudioUnitHosting& hosting_;
        std::shared_ptr<Record> record_;
        std::condition_variable released_;
        bool allocationReleased_ = false;
        bool allocated_ = false;
    };

    // `clock` times the delayed answers.
    explicit FakeAudioUnitHosting(Clock* clock = nullptr) : clock_(clock) {}
    // Waits for the delayed answers still to come.
    ~FakeAudioUnitHosting() override;

    void instantiate(const Description& description, Completion completion) override;

    // A unit that records into `record`.
    std::shared_ptr<FakeUnit> makeUnit() { return std::make_shared<FakeUnit>(*this, record); }
    // Answers the oldest held instantiation the way an unheld one answers; false when none is held.
    bool finishHeld();
    // A hosting connection breaks.
    void invalidate() { broadcastInvalidation(); }

    std::shared_ptr<Record> record = std::make_shared<Record>();
    std::shared_ptr<FakeUnit> unit;       // given by the next instantiations
    std::optional<QString> refusal;       // given instead when set; neither gives neither
    bool holds = false;                   // instantiations wait for finishHeld()
    std::optional<Clock::Duration> delay; // instantiations answer after it, on the clock

    std::mutex mutex;
    QList<Description> instantiations;

private:
    void answer(const Completion& completion);
    // Runs `work` on a thread of its own once `duration` has passed on the clock.
    void later(Clock::Duration duration, std::function<void()> work);

    Clock* clock_;
    QList<Completion> held_;
    std::vector<std::thread> delayed_;
};

} // namespace orvane::platform
