/*
 * Carries requests to the process that serves a pid and brings back its answers, over connections
 * kept for use again. A request leases an idle connection or opens and greets a new one, sends one
 * frame, reads one reply and gives the connection back. The first good greeting fixes the run by
 * its nonce; a later one with another nonce ends the object for good. One mutex guards the pool
 * and the time-outs, and is not held while a socket connects, sends or receives.
 */
#include "platform/ax/RemoteApplication.h"

#include "platform/ax/Node.h"
#include "platform/ax/SocketFolder.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::platform::ax {

namespace {

using Status = FrameSocket::Status;

// The key of the application element in this process, whatever its server numbers it.
constexpr quint64 applicationKey = 0;

// With 1.5 the deadline is 1.5 seconds from now; 86400 is still added, while 90000 gives the
// farthest point the clock can name.
RemoteApplication::Deadline deadlineAfter(float seconds) {
    // Past a day the wait is as good as unbounded, and the sum cannot overflow.
    if (seconds > 86400)
        return RemoteApplication::Deadline::max();
    return std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

} // namespace

// Kept apart from the wait for the answer so that greetAll can send its hellos to many processes
// before it waits for any.
Status RemoteApplication::sendHello(qint32 pid, Deadline deadline, FrameSocket& socket) {
    socket.close();
    const auto path = SocketFolder::socketOf(pid);
    if (!path)
        return Status::Closed;
    if (const Status connected = FrameSocket::connect(*path, deadline, socket); connected != Status::Done)
        return connected;
    // A socket left by a process whose pid was reused, or served by another user, is not believed.
    const auto peer = socket.peer();
    if (!peer || peer->uid != ::geteuid() || peer->pid != pid) {
        socket.close();
        return Status::Closed;
    }
    WireRequest hello;
    hello.operation = quint8(WireFormat::Operation::Hello);
    const Status sent = socket.send(hello.encode(), deadline);
    if (sent != Status::Done)
        socket.close();
    return sent;
}

Status RemoteApplication::receiveHello(qint32 pid, Deadline deadline, FrameSocket& socket, WireReply::Hello& hello) {
    WireReply reply;
    // The hello goes as request 0.
    Status status = receiveReply(socket, 0, deadline, reply, {});
    if (status == Status::Done &&
        (!reply.hello || reply.hello->version != WireFormat::protocolVersion || reply.hello->pid != pid ||
         reply.hello->nonce.size() != qsizetype(WireFormat::nonceSize) || !reply.hello->application))
        status = Status::Malformed;
    if (status != Status::Done) {
        socket.close();
        return status;
    }
    hello = *reply.hello;
    return Status::Done;
}

std::optional<WireReply::Hello> RemoteApplication::greet(qint32 pid, Deadline deadline, FrameSocket& socket) {
    WireReply::Hello hello;
    if (sendHello(pid, deadline, socket) != Status::Done || receiveHello(pid, deadline, socket, hello) != Status::Done)
        return std::nullopt;
    return hello;
}

std::vector<FrameSocket> RemoteApplication::greetAll(const std::vector<qint32>& pids, Deadline deadline) {
    std::vector<FrameSocket> sockets(pids.size());
    std::vector<std::size_t> waiting;
    for (std::size_t i = 0; i < pids.size(); ++i) {
        // The deadline is the present moment, so a process with a full queue does not hold up the
        // hellos to those after it.
        if (sendHello(pids[i], std::chrono::steady_clock::now(), sockets[i]) == Status::Done)
            waiting.push_back(i);
    }
    std::vector<const FrameSocket*> pending;
    while (!waiting.empty()) {
        pending.clear();
        for (const std::size_t i : waiting)
            pending.push_back(&sockets[i]);
        const auto ready = FrameSocket::readable(pending, deadline);
        if (!ready)
            break;
        // `ready` is a position in `pending`, which follows the order of `waiting`, not an index
        // into `sockets`. With `waiting` {0, 2} and position 1, the socket is number 2 and
        // `waiting` becomes {0}.
        const std::size_t i = waiting[*ready];
        waiting.erase(waiting.begin() + std::ptrdiff_t(*ready));
        WireReply::Hello hello;
        // The status can be dropped: receiveHello closes the socket on failure, which is how the
        // result marks it.
        receiveHello(pids[i], deadline, sockets[i], hello);
    }
    for (const std::size_t i : waiting)
        sockets[i].close();
    return sockets;
}

// Does not close the socket on failure. A reply may still be under way then, so the caller must
// drop the connection, as request does.
Status RemoteApplication::exchange(FrameSocket& socket, const WireRequest& request, Deadline deadline, WireReply& reply,
                                   const WireWriter::ElementId& elementId, const WireReader::ElementOf& elementOf) {
    const QByteArray frame = request.encode(elementId);
    if (frame.isEmpty())
        return Status::Malformed;
    if (const Status sent = socket.send(frame, deadline); sent != Status::Done)
        return sent;
    return receiveReply(socket, request.id, deadline, reply, elementOf);
}

Status RemoteApplication::receiveReply(FrameSocket& socket, quint64 id, Deadline deadline, WireReply& reply,
                                       const WireReader::ElementOf& elementOf) {
    QByteArray body;
    if (const Status received = socket.receive(body, deadline); received != Status::Done)
        return received;
    auto decoded = WireReply::decode(body, elementOf);
    if (!decoded || decoded->id != id)
        return Status::Malformed;
    reply = std::move(*decoded);
    return Status::Done;
}

RemoteApplication::RemoteApplication(qint32 pid) : pid_(pid) {}

RemoteApplication::~RemoteApplication() {
    if (socketFile_ >= 0)
        ::close(socketFile_);
}

std::shared_ptr<RemoteApplication> RemoteApplication::make(qint32 pid) {
    return std::shared_ptr<RemoteApplication>(new RemoteApplication(pid));
}

qint32 RemoteApplication::pid() const {
    return pid_;
}

// Before both are greeted, only the object itself counts as the same run, since nonce_ means
// nothing until bound_ is set.
bool RemoteApplication::sameRun(const RemoteApplication& other) const {
    return this == &other || (pid_ == other.pid_ && bound_ && other.bound_ && nonce_ == other.nonce_);
}

Element RemoteApplication::element() {
    return Element(shared_from_this(), applicationKey);
}

// Before the first greeting any run will do. After it, the socket file now at the pid's path must
// have the device and inode that take recorded; a server that binds its socket anew makes another
// file.
bool RemoteApplication::mayBeCurrent() const {
    if (over_)
        return false;
    if (!bound_)
        return true;
    const auto path = SocketFolder::socketOf(pid_);
    struct stat status {};
    return path && ::stat(QFile::encodeName(*path).constData(), &status) == 0 && status.st_dev == socketDevice_ &&
           status.st_ino == socketInode_;
}

// Owns `socketFile` from the call on. Several threads may greet while nothing is bound: the first
// to get the mutex decides the run, and the others are measured against its nonce.
bool RemoteApplication::take(const WireReply::Hello& hello, int socketFile) {
    std::lock_guard lock(mutex_);
    if (!bound_) {
        struct stat status {};
        if (socketFile >= 0 && ::fstat(socketFile, &status) == 0) {
            socketDevice_ = status.st_dev;
            socketInode_ = status.st_ino;
        }
        socketFile_ = socketFile;
        nonce_ = hello.nonce;
        application_ = hello.application;
        // Set last, because lease, sameRun and mayBeCurrent read it without the mutex: whoever
        // sees true must find the fields above filled in.
        bound_ = true;
        return true;
    }
    if (socketFile >= 0)
        ::close(socketFile);
    if (hello.nonce == nonce_)
        return true;
    over_ = true;
    return false;
}

// If the server numbers its application element 17, key 0 goes out as 17, and elementKey turns 17
// back into 0; other numbers pass unchanged. Both need the number learnt by a greeting.
quint64 RemoteApplication::wireId(quint64 element) const {
    return element == applicationKey ? application_ : element;
}

quint64 RemoteApplication::elementKey(quint64 id) const {
    return id == application_ ? applicationKey : id;
}

// Every lease handed out must be matched by one giveBack, or its place in open_ is lost.
std::optional<RemoteApplication::Lease> RemoteApplication::lease(Deadline deadline) {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (over_)
            return std::nullopt;
        if (!idle_.empty()) {
            Lease kept{std::move(idle_.back()), true};
            idle_.pop_back();
            return kept;
        }
        if (open_ < WireFormat::maxConnections)
            break;
        if (released_.wait_until(lock, deadline) == std::cv_status::timeout)
            return std::nullopt;
    }
    // The place is counted before the mutex is let go, so other threads cannot pass the limit
    // while this one connects. The mutex must be free from here on, as take and giveBack lock it
    // themselves.
    ++open_;
    lock.unlock();
    // Opened before connecting, the socket held is the one of the run greeted or of one before it.
    int socketFile = -1;
    if (!bound_) {
        if (const auto path = SocketFolder::socketOf(pid_))
            socketFile = ::open(QFile::encodeName(*path).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    }
    // A connection closed before its hello is answered was closed to make room for another: it
    // is made again, once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        FrameSocket socket;
        WireReply::Hello hello;
        if (sendHello(pid_, deadline, socket) != Status::Done)
            break;
        const Status answered = receiveHello(pid_, deadline, socket, hello);
        if (answered == Status::Done) {
            // take closes or keeps the descriptor; the -1 left here stops the code after the loop
            // from closing it again.
            const bool ours = take(hello, std::exchange(socketFile, -1));
            if (ours)
                return Lease{std::move(socket), false};
            break;
        }
        if (answered != Status::Closed)
            break;
    }
    if (socketFile >= 0)
        ::close(socketFile);
    giveBack(std::nullopt);
    return std::nullopt;
}

// open_ counts leased and idle connections together. With open_ at 3, an open socket that comes
// back joins idle_ and leaves 3; no socket, a closed one or an ended run makes it 2.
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
    // Fixed once, so the wait for a connection, the greeting and any repeated try share one
    // allowance.
    const Deadline deadline = deadlineAfter(effectiveMessagingTimeout(element));
    const auto self = shared_from_this();
    const auto elementId = [&](const Element& sent) {
        return sent.remote() && sent.remote()->sameRun(*this) ? wireId(sent.remoteId()) : 0;
    };
    const auto elementOf = [&](quint64 id) { return Element(self, elementKey(id)); };
    WireReply reply;
    for (;;) {
        auto leased = lease(deadline);
        if (!leased)
            return Error::CannotComplete;
        // Set after lease, whose greeting may be what first teaches wireId the application's
        // number. Each try takes a new id; they start at 1, as 0 is the hello's.
        request.id = nextRequest_++;
        request.element = wireId(element);
        const Status status = exchange(leased->socket, request, deadline, reply, elementId, elementOf);
        if (status == Status::Done) {
            giveBack(std::move(leased->socket));
            break;
        }
        // A late reply must never be read as the next request's: the connection goes.
        giveBack(std::nullopt);
        // A server closes a connection idle too long, or to make room for another, without
        // reading what came on it: the request is made again on a connection of its own.
        if (status != Status::Closed || !leased->reused)
            return status == Status::Malformed ? Error::Failure : Error::CannotComplete;
    }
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

// The element's own time-out comes first, then the application's, then the default. With 2 seconds
// set for key 0 and nothing for element 5, element 5 gets 2.
float RemoteApplication::effectiveMessagingTimeout(quint64 element) const {
    std::lock_guard lock(mutex_);
    if (timeouts_.isEmpty())
        return Node::defaultMessagingTimeout;
    if (const auto own = timeouts_.constFind(element); own != timeouts_.cend())
        return *own;
    return timeouts_.value(applicationKey, Node::defaultMessagingTimeout);
}

} // namespace orvane::platform::ax
