#include "platform/ax/FrameSocket.h"

#include "platform/ax/WireReader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace orvane::platform::ax {

namespace {

int millisecondsUntil(FrameSocket::Deadline deadline) {
    if (deadline == FrameSocket::Deadline::max())
        return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return int(std::clamp<qint64>(left.count(), 0, std::numeric_limits<int>::max()));
}

} // namespace

FrameSocket::FrameSocket(int fd) : fd_(fd) {
    if (fd_ >= 0)
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
}

FrameSocket::~FrameSocket() {
    close();
}

FrameSocket::FrameSocket(FrameSocket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FrameSocket& FrameSocket::operator=(FrameSocket&& other) noexcept {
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
    fd_ = -1;
}

std::optional<FrameSocket::Peer> FrameSocket::peer() const {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (fd_ < 0 || ::getsockopt(fd_, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return std::nullopt;
    return Peer{credentials.pid, credentials.uid};
}

FrameSocket::Status FrameSocket::connect(const QString& path, Deadline deadline, FrameSocket& socket) {
    socket.close();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = path.toLocal8Bit();
    if (encoded.size() >= qsizetype(sizeof address.sun_path))
        return Status::Closed;
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    socket = FrameSocket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.isOpen())
        return Status::Closed;
    if (::connect(socket.fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return Status::Done;
    if (errno != EINPROGRESS && errno != EAGAIN) {
        socket.close();
        return Status::Closed;
    }
    const Status status = socket.wait(POLLOUT, deadline, -1);
    int error = 0;
    socklen_t size = sizeof error;
    if (status != Status::Done || ::getsockopt(socket.fd_, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error) {
        socket.close();
        return status == Status::TimedOut ? Status::TimedOut : Status::Closed;
    }
    return Status::Done;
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
        const ssize_t sent = ::send(fd_, data, size_t(left), MSG_NOSIGNAL);
        if (sent > 0) {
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

FrameSocket::Status FrameSocket::read(char* data, qsizetype size, Deadline deadline, int wakeFd) {
    while (size > 0) {
        const ssize_t got = ::recv(fd_, data, size_t(size), 0);
        if (got > 0) {
            data += got;
            size -= got;
            continue;
        }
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
    const auto length = WireReader::frameLength(header);
    if (!length)
        return Status::Malformed;
    body.resize(qsizetype(*length));
    return read(body.data(), body.size(), deadline, wakeFd);
}

} // namespace orvane::platform::ax
