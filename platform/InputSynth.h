#pragma once
// Synthesised input, as Quartz events post it: keys posted to a process and mouse events at a
// point of the screen, delivered to the simulated application that takes them (an InputReceiver
// registered here in process, else one served over its socket by SimulatedAppServer). A post
// waits for the receipt (at most half a second in all), never for the effect. The real pointer
// never moves: this keeps a pointer of its own. Every event is logged with where it went.
// The Logic driver posts through `shared()`; a test installs its own instance.

#include "platform/Clock.h"
#include "platform/InputReceiver.h"

#include <QList>
#include <QPointF>

#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace orvane::platform {

namespace ax {
class FrameSocket;
}

class InputSynth {
public:
    enum class Kind { KeyDown, KeyUp, LeftDown, LeftUp, Moved };
    struct Entry {
        Kind kind = Kind::KeyDown;
        quint16 keyCode = 0;
        quint64 flags = 0;
        QPointF point;
        // The process that received the event; none when it was dropped.
        std::optional<qint32> target;
        Clock::TimePoint time;
        bool operator==(const Entry&) const = default;
    };

    // The longest a post waits for its receipt.
    static constexpr auto receiptBound = std::chrono::milliseconds(500);

    explicit InputSynth(Clock& clock = Clock::shared());
    static InputSynth& shared();
    static std::unique_ptr<InputSynth> makeShared();

    // A key down or up with `flags` (MacKeyCodes' masks), to the process `pid`; dropped when no
    // application receives input there. True once received.
    bool postKey(qint32 pid, quint16 keyCode, quint64 flags, bool down);
    // A mouse event at `point` (global, y downwards), which also moves this pointer there: to the
    // frontmost application whose windows hold the point, else the first other one that holds
    // it, else dropped. True once received.
    bool postMouse(InputReceiver::Mouse kind, QPointF point);
    // Where the pointer is; none when it cannot be read.
    std::optional<QPointF> pointer() const;
    // Moves the pointer without any event.
    void warpPointer(QPointF point);

    // Applications of this process, which receive their input without a socket.
    void addReceiver(qint32 pid, InputReceiver& receiver);
    void removeReceiver(qint32 pid);

    QList<Entry> log() const;

    // The failure paths of the platform: events that cannot be created (nothing is posted or
    // logged) and a pointer that cannot be read.
    void setEventsCreated(bool created);
    void setPointerReadable(bool readable);

    InputSynth(const InputSynth&) = delete;
    InputSynth& operator=(const InputSynth&) = delete;

private:
    struct Post;
    using Deadline = std::chrono::steady_clock::time_point;

    InputReceiver* localReceiver(qint32 pid) const;
    // True once the receiver took the event.
    static bool deliverLocally(InputReceiver& receiver, const Post& post);
    // The same, on a connection to an application that greeted on it; none when it did not
    // answer in time (the connection is then closed).
    static std::optional<bool> deliverOn(ax::FrameSocket& socket, const Post& post, quint64 id, Deadline deadline);
    void record(Entry entry);

    Clock& clock_;
    mutable std::mutex mutex_;
    std::vector<std::pair<qint32, InputReceiver*>> receivers_;
    QList<Entry> log_;
    QPointF pointer_;
    bool eventsCreated_ = true;
    bool pointerReadable_ = true;
};

} // namespace orvane::platform
