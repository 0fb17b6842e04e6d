#pragma once
// One end of a connection of the accessibility protocol: a local stream socket that sends and
// receives whole frames, each wait bounded by a deadline (plain POSIX calls with poll, so that a
// worker thread without an event loop can use it). The client and the simulated applications'
// server both talk through it.

#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

namespace orvane::platform::ax {

class FrameSocket {
public:
    using Deadline = std::chrono::steady_clock::time_point;
    enum class Status { Done, TimedOut, Closed, Malformed, Woken };
    struct Peer {
        pid_t pid = 0;
        uid_t uid = 0;
    };

    FrameSocket() = default;
    // Takes `fd`, made non-blocking here.
    explicit FrameSocket(int fd);
    ~FrameSocket();
    FrameSocket(FrameSocket&& other) noexcept;
    FrameSocket& operator=(FrameSocket&& other) noexcept;

    // Connects to the socket at `path`; Closed when nothing listens there, TimedOut when its
    // listener's queue stays full until `deadline`.
    static Status connect(const QString& path, Deadline deadline, FrameSocket& socket);

    // Waits until one of `sockets` has something to read, or its peer closed it: its index, none
    // when `deadline` came first.
    static std::optional<std::size_t> readable(const std::vector<const FrameSocket*>& sockets, Deadline deadline);

    bool isOpen() const;
    int fd() const;
    void close();
    // The process and user at the other end, as the kernel saw them when it connected.
    std::optional<Peer> peer() const;

    Status send(const QByteArray& frame, Deadline deadline);
    // One frame's body. `wakeFd`, when readable, ends the wait with Woken.
    Status receive(QByteArray& body, Deadline deadline, int wakeFd = -1);

    FrameSocket(const FrameSocket&) = delete;
    FrameSocket& operator=(const FrameSocket&) = delete;

private:
    Status wait(short events, Deadline deadline, int wakeFd);
    Status read(char* data, qsizetype size, Deadline deadline, int wakeFd);

    int fd_ = -1;
};

} // namespace orvane::platform::ax
