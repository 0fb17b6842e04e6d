/*
 * Delivers synthetic key and mouse events to applications, directly when they are registered in
 * this process and over a socket otherwise. A key goes to one process; a mouse event is offered to
 * the applications in turn until one takes it. Both build a `Post`, try the local or the socket
 * path, and log the outcome with the receiving process, if there was one. The mutex guards the
 * receivers, the log, the pointer and the two switches, and is not held while an event is being
 * delivered.
 */
#include "platform/InputSynth.h"

#include "platform/SharedInstance.h"
#include "platform/ax/RemoteApplication.h"
#include "platform/ax/SocketFolder.h"

#include <algorithm>

namespace orvane::platform {

// One event of either sort: `key` says which, and the fields of the other sort keep their
// defaults.
struct InputSynth::Post {
    bool key = false;
    quint16 keyCode = 0;
    quint64 flags = 0;
    bool down = false;
    InputReceiver::Mouse mouse = InputReceiver::Mouse::Moved;
    QPointF point;
    bool frontmostOnly = false;
};

namespace {

InputSynth::Kind kindOf(InputReceiver::Mouse mouse) {
    switch (mouse) {
    case InputReceiver::Mouse::LeftDown:
        return InputSynth::Kind::LeftDown;
    case InputReceiver::Mouse::LeftUp:
        return InputSynth::Kind::LeftUp;
    case InputReceiver::Mouse::Moved:
        break;
    }
    return InputSynth::Kind::Moved;
}

} // namespace

InputSynth::InputSynth(Clock& clock) : clock_(clock) {}

InputSynth& InputSynth::shared() {
    return SharedInstance<InputSynth>::get();
}

std::unique_ptr<InputSynth> InputSynth::makeShared() {
    return std::make_unique<InputSynth>();
}

// The lock ends before the pointer is used, so a receiver may call back into this object while it
// takes an event. In return the receiver must stay alive until the posts under way have ended,
// even once it has been removed.
InputReceiver* InputSynth::localReceiver(qint32 pid) const {
    std::lock_guard lock(mutex_);
    const auto found =
        std::find_if(receivers_.begin(), receivers_.end(), [&](const auto& entry) { return entry.first == pid; });
    return found != receivers_.end() ? found->second : nullptr;
}

bool InputSynth::deliverLocally(InputReceiver& receiver, const Post& post) {
    if (post.key) {
        receiver.receiveKey(post.keyCode, post.flags, post.down);
        return true;
    }
    return receiver.offerMouse(post.mouse, post.point, post.frontmostOnly);
}

std::optional<bool> InputSynth::deliverOn(ax::FrameSocket& socket, const Post& post, quint64 id, Deadline deadline) {
    ax::WireRequest request;
    request.operation = quint8(post.key ? ax::WireFormat::Operation::KeyEvent : ax::WireFormat::Operation::MouseEvent);
    request.id = id;
    request.keyCode = post.keyCode;
    request.flags = post.flags;
    request.down = post.down;
    request.mouse = quint8(post.mouse);
    request.point = post.point;
    request.frontmostOnly = post.frontmostOnly;
    ax::WireReply reply;
    // A failed exchange closes the connection, which is how the second round of postMouse() knows
    // to skip this application instead of waiting on it again.
    if (ax::RemoteApplication::exchange(socket, request, deadline, reply) != ax::FrameSocket::Status::Done) {
        socket.close();
        return std::nullopt;
    }
    // An error is still an answer: the event counts as not taken, and the connection stays open
    // for the next request.
    if (reply.error != ax::Error::Success)
        return false;
    // For a key, success alone is the receipt. A mouse event also needs the value true; a missing
    // value or one that is not a boolean counts as a refusal.
    return post.key || (reply.value && reply.value->asBoolean().value_or(false));
}

void InputSynth::record(Entry entry) {
    // Stamped once the delivery is over, which is why callers leave the time empty.
    entry.time = clock_.now();
    std::lock_guard lock(mutex_);
    log_.append(std::move(entry));
}

bool InputSynth::postKey(qint32 pid, quint16 keyCode, quint64 flags, bool down) {
    {
        // The lock has a scope of its own because localReceiver() and record() take the same
        // mutex, which is not recursive.
        std::lock_guard lock(mutex_);
        if (!eventsCreated_)
            return false;
    }
    Post post;
    post.key = true;
    post.keyCode = keyCode;
    post.flags = flags;
    post.down = down;
    bool received = false;
    if (InputReceiver* local = localReceiver(pid)) {
        received = deliverLocally(*local, post);
    } else {
        // The greeting and the event share this deadline: a greeting that takes 400 ms leaves 100
        // ms for the event.
        const auto deadline = std::chrono::steady_clock::now() + receiptBound;
        ax::FrameSocket socket;
        received =
            ax::RemoteApplication::greet(pid, deadline, socket) && deliverOn(socket, post, 1, deadline).value_or(false);
    }
    record({down ? Kind::KeyDown : Kind::KeyUp, keyCode, flags, {}, received ? std::optional(pid) : std::nullopt, {}});
    return received;
}

bool InputSynth::postMouse(InputReceiver::Mouse kind, QPointF point) {
    struct Peer {
        qint32 pid = 0;
        InputReceiver* local = nullptr;
        // Open while the application served over it has answered every request of this post.
        ax::FrameSocket socket;
    };
    std::vector<Peer> peers;
    {
        std::lock_guard lock(mutex_);
        if (!eventsCreated_)
            return false;
        // The pointer moves even if no application takes the event, but stays put when events
        // cannot be created.
        pointer_ = point;
        for (const auto& [pid, receiver] : receivers_)
            peers.push_back({pid, receiver, {}});
    }
    for (const qint32 pid : ax::SocketFolder::servedPids()) {
        // A process registered here and also served over a socket is kept once, as local, so that
        // it is not offered the same event twice.
        if (std::none_of(peers.begin(), peers.end(), [&](const Peer& peer) { return peer.pid == pid; }))
            peers.push_back({pid, nullptr, {}});
    }
    // One bound for the whole post, whatever the number of applications: those served over their
    // socket are greeted all at once, the first time one is needed, and one that has not answered
    // within half the bound is passed over for the rest of the post, which leaves the other half
    // to the event.
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + receiptBound;
    bool greeted = false;
    const auto greet = [&] {
        greeted = true;
        std::vector<qint32> pids;
        for (const Peer& peer : peers) {
            if (!peer.local)
                pids.push_back(peer.pid);
        }
        auto sockets = ax::RemoteApplication::greetAll(pids, start + receiptBound / 2);
        auto socket = sockets.begin();
        // Sockets are matched to peers by position: this relies on greetAll() giving one socket
        // for each pid, in the order asked, with those that did not answer left closed.
        for (Peer& peer : peers) {
            if (!peer.local)
                peer.socket = std::move(*socket++);
        }
    };
    Post post;
    post.mouse = kind;
    post.point = point;
    std::optional<qint32> target;
    quint64 request = 0;
    // The frontmost application first, then any other whose window holds the point.
    for (const bool frontmostOnly : {true, false}) {
        // With peers A, B and C, and only B, not frontmost, holding the point, all three refuse in
        // the first round; in the second A refuses, B takes the event and C is not asked again.
        post.frontmostOnly = frontmostOnly;
        for (Peer& peer : peers) {
            std::optional<bool> taken;
            if (peer.local) {
                taken = deliverLocally(*peer.local, post);
            } else {
                if (!greeted)
                    greet();
                if (peer.socket.isOpen())
                    taken = deliverOn(peer.socket, post, ++request, deadline);
            }
            if (taken.value_or(false)) {
                target = peer.pid;
                break;
            }
        }
        if (target)
            break;
    }
    // A dropped event is logged too, with no target.
    record({kindOf(kind), 0, 0, point, target, {}});
    return target.has_value();
}

std::optional<QPointF> InputSynth::pointer() const {
    std::lock_guard lock(mutex_);
    if (!pointerReadable_)
        return std::nullopt;
    return pointer_;
}

void InputSynth::warpPointer(QPointF point) {
    std::lock_guard lock(mutex_);
    pointer_ = point;
}

void InputSynth::addReceiver(qint32 pid, InputReceiver& receiver) {
    std::lock_guard lock(mutex_);
    // Registering a pid again replaces its receiver, so there is at most one entry for each pid.
    std::erase_if(receivers_, [&](const auto& entry) { return entry.first == pid; });
    receivers_.emplace_back(pid, &receiver);
}

void InputSynth::removeReceiver(qint32 pid) {
    std::lock_guard lock(mutex_);
    std::erase_if(receivers_, [&](const auto& entry) { return entry.first == pid; });
}

QList<InputSynth::Entry> InputSynth::log() const {
    std::lock_guard lock(mutex_);
    return log_;
}

void InputSynth::setEventsCreated(bool created) {
    std::lock_guard lock(mutex_);
    eventsCreated_ = created;
}

void InputSynth::setPointerReadable(bool readable) {
    std::lock_guard lock(mutex_);
    pointerReadable_ = readable;
}

} // namespace orvane::platform
