#include "platform/ax/RemoteApplication.h"

#include "platform/ax/Node.h"
#include "platform/ax/SocketFolder.h"

#include <unistd.h>

namespace orvane::platform::ax {

namespace {

using Status = FrameSocket::Status;

RemoteApplication::Deadline deadlineAfter(float seconds) {
    // Past a day the wait is as good as unbounded, and the sum cannot overflow.
    if (seconds > 86400)
        return RemoteApplication::Deadline::max();
    return std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

} // namespace

std::optional<WireReply::Hello> RemoteApplication::greet(qint32 pid, Deadline deadline, FrameSocket& socket) {
    socket.close();
    const auto path = SocketFolder::socketOf(pid);
    if (!path || FrameSocket::connect(*path, deadline, socket) != Status::Done)
        return std::nullopt;
    // A socket left by a process whose pid was reused, or served by another user, is not believed.
    const auto peer = socket.peer();
    if (!peer || peer->uid != ::geteuid() || peer->pid != pid) {
        socket.close();
        return std::nullopt;
    }
    WireRequest hello;
    hello.operation = quint8(WireFormat::Operation::Hello);
    WireReply reply;
    if (exchange(socket, hello, deadline, reply) != Status::Done || !reply.hello ||
        reply.hello->version != WireFormat::protocolVersion || reply.hello->pid != pid ||
        reply.hello->nonce.size() != qsizetype(WireFormat::nonceSize) || !reply.hello->application) {
        socket.close();
        return std::nullopt;
    }
    return reply.hello;
}

Status RemoteApplication::exchange(FrameSocket& socket, const WireRequest& request, Deadline deadline, WireReply& reply,
                                   const WireWriter::ElementId& elementId, const WireReader::ElementOf& elementOf) {
    const QByteArray frame = request.encode(elementId);
    if (frame.isEmpty())
        return Status::Malformed;
    if (const Status sent = socket.send(frame, deadline); sent != Status::Done)
        return sent;
    QByteArray body;
    if (const Status received = socket.receive(body, deadline); received != Status::Done)
        return received;
    auto decoded = WireReply::decode(body, elementOf);
    if (!decoded || decoded->id != request.id)
        return Status::Malformed;
    reply = std::move(*decoded);
    return Status::Done;
}

RemoteApplication::RemoteApplication(qint32 pid, const WireReply::Hello& hello)
    : pid_(pid), nonce_(hello.nonce), application_(hello.application) {}

std::shared_ptr<RemoteApplication> RemoteApplication::make(qint32 pid, const WireReply::Hello& hello,
                                                           FrameSocket socket) {
    std::shared_ptr<RemoteApplication> application(new RemoteApplication(pid, hello));
    application->keep(std::move(socket));
    return application;
}

qint32 RemoteApplication::pid() const {
    return pid_;
}

const QByteArray& RemoteApplication::nonce() const {
    return nonce_;
}

bool RemoteApplication::sameRun(const RemoteApplication& other) const {
    return this == &other || (pid_ == other.pid_ && nonce_ == other.nonce_);
}

Element RemoteApplication::element() {
    return Element(shared_from_this(), application_);
}

void RemoteApplication::keep(FrameSocket socket) {
    std::lock_guard lock(mutex_);
    if (!socket.isOpen() || open_ >= WireFormat::maxConnections)
        return;
    ++open_;
    idle_.push_back(std::move(socket));
    released_.notify_one();
}

std::optional<FrameSocket> RemoteApplication::lease(Deadline deadline) {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (over_)
            return std::nullopt;
        if (!idle_.empty()) {
            FrameSocket socket = std::move(idle_.back());
            idle_.pop_back();
            return socket;
        }
        if (open_ < WireFormat::maxConnections)
            break;
        if (released_.wait_until(lock, deadline) == std::cv_status::timeout)
            return std::nullopt;
    }
    ++open_;
    lock.unlock();
    FrameSocket socket;
    const auto hello = greet(pid_, deadline, socket);
    if (hello && hello->nonce == nonce_)
        return socket;
    if (hello)
        over_ = true;
    giveBack(std::nullopt);
    return std::nullopt;
}

void RemoteApplication::giveBack(std::optional<FrameSocket> socket) {
    std::lock_guard lock(mutex_);
    if (socket && socket->isOpen() && !over_)
        idle_.push_back(std::move(*socket));
    else
        --open_;
    released_.notify_one();
}

Error RemoteApplication::request(quint64 element, WireRequest request, std::optional<Value>& value) {
    value.reset();
    const Deadline deadline = deadlineAfter(effectiveMessagingTimeout(element));
    auto socket = lease(deadline);
    if (!socket)
        return Error::CannotComplete;
    request.id = nextRequest_++;
    request.element = element;
    const auto self = shared_from_this();
    WireReply reply;
    const Status status = exchange(
        *socket, request, deadline, reply,
        [&](const Element& sent) { return sent.remote() && sent.remote()->sameRun(*this) ? sent.remoteId() : 0; },
        [&](quint64 id) { return Element(self, id); });
    if (status != Status::Done) {
        // A late reply must never be read as the next request's: the connection goes.
        giveBack(std::nullopt);
        return status == Status::Malformed ? Error::Failure : Error::CannotComplete;
    }
    giveBack(std::move(socket));
    if (reply.error == Error::Success)
        value = std::move(reply.value);
    return reply.error;
}

void RemoteApplication::setMessagingTimeout(quint64 element, float seconds) {
    std::lock_guard lock(mutex_);
    if (seconds == 0)
        timeouts_.remove(element);
    else
        timeouts_.insert(element, seconds);
}

float RemoteApplication::effectiveMessagingTimeout(quint64 element) const {
    std::lock_guard lock(mutex_);
    if (timeouts_.isEmpty())
        return Node::defaultMessagingTimeout;
    if (const auto own = timeouts_.constFind(element); own != timeouts_.cend())
        return *own;
    return timeouts_.value(application_, Node::defaultMessagingTimeout);
}

} // namespace orvane::platform::ax
