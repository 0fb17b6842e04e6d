#include "platform/InputSynth.h"

#include "platform/SharedInstance.h"
#include "platform/ax/RemoteApplication.h"
#include "platform/ax/SocketFolder.h"

#include <algorithm>

namespace orvane::platform {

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

std::optional<bool> InputSynth::deliver(qint32 pid, const Post& post) {
    InputReceiver* local = nullptr;
    {
        std::lock_guard lock(mutex_);
        const auto found =
            std::find_if(receivers_.begin(), receivers_.end(), [&](const auto& entry) { return entry.first == pid; });
        if (found != receivers_.end())
            local = found->second;
    }
    if (local) {
        if (post.key) {
            local->receiveKey(post.keyCode, post.flags, post.down);
            return true;
        }
        return local->offerMouse(post.mouse, post.point, post.frontmostOnly);
    }
    ax::WireRequest request;
    request.operation = quint8(post.key ? ax::WireFormat::Operation::KeyEvent : ax::WireFormat::Operation::MouseEvent);
    request.id = 1;
    request.keyCode = post.keyCode;
    request.flags = post.flags;
    request.down = post.down;
    request.mouse = quint8(post.mouse);
    request.point = post.point;
    request.frontmostOnly = post.frontmostOnly;
    const auto deadline = std::chrono::steady_clock::now() + receiptBound;
    ax::FrameSocket socket;
    ax::WireReply reply;
    if (!ax::RemoteApplication::greet(pid, deadline, socket) ||
        ax::RemoteApplication::exchange(socket, request, deadline, reply) != ax::FrameSocket::Status::Done ||
        reply.error != ax::Error::Success)
        return std::nullopt;
    if (post.key)
        return true;
    return reply.value && reply.value->asBoolean().value_or(false);
}

void InputSynth::record(Entry entry) {
    entry.time = clock_.now();
    std::lock_guard lock(mutex_);
    log_.append(std::move(entry));
}

bool InputSynth::postKey(qint32 pid, quint16 keyCode, quint64 flags, bool down) {
    {
        std::lock_guard lock(mutex_);
        if (!eventsCreated_)
            return false;
    }
    Post post;
    post.key = true;
    post.keyCode = keyCode;
    post.flags = flags;
    post.down = down;
    const bool received = deliver(pid, post).value_or(false);
    record({down ? Kind::KeyDown : Kind::KeyUp, keyCode, flags, {}, received ? std::optional(pid) : std::nullopt, {}});
    return received;
}

bool InputSynth::postMouse(InputReceiver::Mouse kind, QPointF point) {
    std::vector<qint32> pids;
    {
        std::lock_guard lock(mutex_);
        if (!eventsCreated_)
            return false;
        pointer_ = point;
        for (const auto& [pid, receiver] : receivers_)
            pids.push_back(pid);
    }
    for (const qint32 pid : ax::SocketFolder::servedPids()) {
        if (std::find(pids.begin(), pids.end(), pid) == pids.end())
            pids.push_back(pid);
    }
    Post post;
    post.mouse = kind;
    post.point = point;
    std::optional<qint32> target;
    // The frontmost application first, then any other whose window holds the point.
    for (const bool frontmostOnly : {true, false}) {
        post.frontmostOnly = frontmostOnly;
        for (const qint32 pid : pids) {
            if (deliver(pid, post).value_or(false)) {
                target = pid;
                break;
            }
        }
        if (target)
            break;
    }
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
