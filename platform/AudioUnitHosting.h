#pragma once
// Audio Units run out of process (the system's hosting service on macOS): instantiation of a
// component, the unit's render set-up and its view, and one broadcast whenever a hosting
// connection breaks. The capture's AUHost is its only user; LinuxAudioUnitHosting talks to our
// simulated service, FakeAudioUnitHosting is the tests'.

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace orvane::platform {

class AudioUnitHosting {
public:
    struct Description {
        quint32 type = 0;
        quint32 subtype = 0;
        quint32 manufacturer = 0;
        quint32 flags = 0;
        quint32 flagsMask = 0;

        bool operator==(const Description&) const = default;
    };

    // The unit's interface as a picture, with the sizes its view asks for, in points.
    struct View {
        QImage picture;
        QSize preferredSize;
        QSize frameSize;
        QSize fittingSize;
    };

    enum class Bus { input, output };

    // One instance in the hosting service. Its calls block the calling thread and give the
    // unit's status code (0 for success); they fail once the service is gone.
    class Unit {
    public:
        virtual ~Unit() = default;

        // (input, output) numbers in a row; none when the unit declares nothing.
        virtual std::optional<QList<int>> channelCapabilities() = 0;
        virtual int busCount(Bus bus) = 0;
        // A deinterleaved 32-bit float format on the bus.
        virtual int setFormat(Bus bus, int index, double sampleRate, int channels) = 0;
        virtual int allocateRenderResources() = 0;
        virtual void deallocateRenderResources() = 0;
        virtual bool renderResourcesAllocated() = 0;
        // The completion comes on any thread, with none when the unit offers no view.
        virtual void requestView(std::function<void(std::optional<View>)> completion) = 0;
    };

    // A unit, or the system's error text, or neither; on any thread.
    using Completion = std::function<void(std::shared_ptr<Unit> unit, std::optional<QString> error)>;

    virtual ~AudioUnitHosting() = default;

    virtual void instantiate(const Description& description, Completion completion) = 0;

    // The handler runs on the thread that saw a connection break, for every break of any
    // connection, until unsubscribed. Thread-safe.
    int subscribeInvalidation(std::function<void()> handler);
    void unsubscribeInvalidation(int subscription);

    static AudioUnitHosting& shared();
    static std::unique_ptr<AudioUnitHosting> makeShared();

protected:
    // Runs every handler, outside the lock.
    void broadcastInvalidation();

private:
    std::mutex mutex_;
    int nextSubscription_ = 1;
    std::map<int, std::shared_ptr<std::function<void()>>> subscribers_;
};

} // namespace orvane::platform
