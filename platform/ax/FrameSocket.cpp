/*
 * Moves length-prefixed frames over a non-blocking local stream socket. Sending and reading try
 * the transfer first and sleep in poll only when the kernel has no room or no data. The deadline
 * is a fixed point in time, so retries after signals or partial transfers do not extend it. The
 * object owns its descriptor, and -1 stands for a closed one. A transfer that ends in anything but
 * Done may have moved part of a frame, and that part is not taken back, so the next bytes on the
 * stream need not start a frame.
 */
#include "platform/ax/FrameSocket.h"

#include "platform/ax/WireReader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace orvane::platform::ax {

namespace {

// Converts a deadline to poll's time-out, where -1 waits without limit. Rounding up matters: with
// 0.4 ms left the answer is 1, while 0 would make poll return at once, before the deadline.
int millisecondsUntil(FrameSocket::Deadline deadline) {
    if (deadline == FrameSocket::Deadline::max())
        return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // A deadline already past gives 0, so poll still looks once without waiting; a very distant
    // one is cut to what an int holds.
    return int(std::clamp<qint64>(left.count(), 0, std::numeric_limits<int>::max()));
}

} // namespace

// Adds the flag to those already set on the descriptor. A negative `fd` makes a closed socket.
FrameSocket::FrameSocket(int fd) : fd_(fd) {
    if (fd_ >= 0)
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
}

FrameSocket::~FrameSocket() {
    close();
}

// The source is left at -1, so its destructor does not close the descriptor that moved here.
FrameSocket::FrameSocket(FrameSocket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FrameSocket& FrameSocket::operator=(FrameSocket&& other) noexcept {
    // Without this test a move onto itself would close the descriptor it is meant to keep.
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

bool FrameSocket::isOpen() const {
    return fd_ >= 0;
}

int FrameSocket::fd() const {
    return fd_;
}

void FrameSocket::close() {
    if (fd_ >= 0)
        ::close(fd_);
    // Forgetting the number makes a second close harmless; the kernel may have given it to another
    // file by then.
    fd_ = -1;
}

std::optional<FrameSocket::Peer> FrameSocket::peer() const {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (fd_ < 0 || ::getsockopt(fd_, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return std::nullopt;
    return Peer{credentials.pid, credentials.uid};
}

// On any result but Done, `socket` is left closed; a connection it held before is closed first in
// any case.
FrameSocket::Status FrameSocket::connect(const QString& path, Deadline deadline, FrameSocket& socket) {
    socket.close();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = path.toLocal8Bit();
    // A path that just fills the field is refused too, as the zero-filled address must keep one
    // byte to end it: with a field of 108 bytes, 107 is the longest that fits.
    if (encoded.size() >= qsizetype(sizeof address.sun_path))
        return Status::Closed;
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    // The descriptor is closed on exec, so programs started from here do not inherit it. It is
    // non-blocking from the start, so the first connect does not wait.
    socket = FrameSocket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.isOpen())
        return Status::Closed;
    // A local socket connects at once or not at all: EAGAIN says the listener's queue is full
    // and nothing was queued. The connect is made again, blocking until there is room or the
    // time left runs out (a blocking connect waits as long as the send time-out).
    for (;;) {
        if (::connect(socket.fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            break;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN) {
            socket.close();
            return Status::Closed;
        }
        timeval limit{};
        // With no deadline the limit stays zero, which the socket option takes as no time-out.
        if (deadline != Deadline::max()) {
            const auto left =
                std::chrono::ceil<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now()).count();
            if (left <= 0) {
                socket.close();
                return Status::TimedOut;
            }
            // At least a microsecond: a zero limit would wait for ever.
            limit.tv_sec = time_t(left / 1000000);
            // With 2,500,000 microseconds left, the limit is 2 seconds and 500,000 microseconds.
            // It is worked out again on each round, from the time then left.
            limit.tv_usec = suseconds_t(left % 1000000);
        }
        ::setsockopt(socket.fd_, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        ::fcntl(socket.fd_, F_SETFL, ::fcntl(socket.fd_, F_GETFL) & ~O_NONBLOCK);
    }
    ::fcntl(socket.fd_, F_SETFL, ::fcntl(socket.fd_, F_GETFL) | O_NONBLOCK);
    return Status::Done;
}

std::optional<std::size_t> FrameSocket::readable(const std::vector<const FrameSocket*>& sockets, Deadline deadline) {
    std::vector<pollfd> fds;
    fds.reserve(sockets.size());
    // poll skips negative descriptors, so a closed socket in the list is not reported but still
    // keeps its place, and the indexes match the caller's.
    for (const FrameSocket* socket : sockets)
        fds.push_back({socket->fd_, POLLIN, 0});
    for (;;) {
        const int ready = ::poll(fds.data(), nfds_t(fds.size()), millisecondsUntil(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        // A failed poll gives none as well, the same answer as a deadline that passed.
        if (ready <= 0)
            return std::nullopt;
        for (std::size_t i = 0; i < fds.size(); ++i) {
            // The first ready socket in the caller's order wins. Errors and hang-ups count as
            // ready, so the caller learns of them when it reads.
            if (fds[i].revents)
                return i;
        }
    }
}

FrameSocket::Status FrameSocket::wait(short events, Deadline deadline, int wakeFd) {
    pollfd fds[2] = {{fd_, events, 0}, {wakeFd, POLLIN, 0}};
    for (;;) {
        const int ready = ::poll(fds, wakeFd >= 0 ? 2 : 1, millisecondsUntil(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return Status::Closed;
        if (ready == 0)
            return Status::TimedOut;
        // Checked before the socket, so a wake-up wins when both are ready.
        if (wakeFd >= 0 && fds[1].revents)
            return Status::Woken;
        // A hang-up still lets what was sent be read; the read then sees the end.
        return Status::Done;
    }
}

FrameSocket::Status FrameSocket::send(const QByteArray& frame, Deadline deadline) {
    const char* data = frame.constData();
    qsizetype left = frame.size();
    while (left > 0) {
        // If the peer has gone, the flag turns the signal that would end the process into an
        // error, answered below as Closed.
        const ssize_t sent = ::send(fd_, data, size_t(left), MSG_NOSIGNAL);
        if (sent > 0) {
            // The kernel may take only part: if it takes 4 bytes of a 10-byte frame, the next
            // round sends the remaining 6.
            data += sent;
            left -= sent;
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (const Status status = wait(POLLOUT, deadline, -1); status != Status::Done)
                return status;
            continue;
        }
        return Status::Closed;
    }
    return Status::Done;
}

// Fills all of `size` or fails. `wakeFd` is looked at only when a wait is needed, so data already
// here is read even if a wake-up is pending. A size of zero is Done at once.
FrameSocket::Status FrameSocket::read(char* data, qsizetype size, Deadline deadline, int wakeFd) {
    while (size > 0) {
        const ssize_t got = ::recv(fd_, data, size_t(size), 0);
        if (got > 0) {
            data += got;
            size -= got;
            continue;
        }
        // As at least one byte was asked for, zero means the peer ended the stream, perhaps in the
        // middle of a frame.
        if (got == 0)
            return Status::Closed;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (const Status status = wait(POLLIN, deadline, wakeFd); status != Status::Done)
                return status;
            continue;
        }
        return Status::Closed;
    }
    return Status::Done;
}

FrameSocket::Status FrameSocket::receive(QByteArray& body, Deadline deadline, int wakeFd) {
    // Emptied but kept: a connection's frames reuse one buffer.
    body.resize(0);
    char header[4];
    if (const Status status = read(header, sizeof header, deadline, wakeFd); status != Status::Done)
        return status;
    // The length is checked before the buffer grows to it. A refused header has already been
    // consumed.
    const auto length = WireReader::frameLength(header);
    if (!length)
        return Status::Malformed;
    body.resize(qsizetype(*length));
    // The same deadline covers header and body together; the body gets only the time the header
    // left.
    return read(body.data(), body.size(), deadline, wakeFd);
}

} // namespace orvane::platform::ax
