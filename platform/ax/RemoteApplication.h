#pragma once
// An application whose accessibility tree another process serves (a simulated application), as
// the client side of Accessibility reaches it: one run of it (its pid and the nonce it drew),
// up to WireFormat::maxConnections connections with one request each at a time, and the
// messaging time-outs of its elements, which stay in this process. It is made without a word
// to the process: the first request that greets it learns which run it is, and any later
// greeting that finds another run there ends this one.

#include "platform/ax/Element.h"
#include "platform/ax/Error.h"
#include "platform/ax/FrameSocket.h"
#include "platform/ax/Value.h"
#include "platform/ax/WireReply.h"
#include "platform/ax/WireRequest.h"

#include <QByteArray>
#include <QHash>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/types.h>
#include <vector>

namespace orvane::platform::ax {

class RemoteApplication : public std::enable_shared_from_this<RemoteApplication> {
public:
    using Deadline = FrameSocket::Deadline;

    // Connects to the process `pid` through its socket and greets it: the connection and the
    // greeting, or none when no server of this user runs as `pid` or it did not answer in time.
    static std::optional<WireReply::Hello> greet(qint32 pid, Deadline deadline, FrameSocket& socket);
    // Greets the processes `pids` at once: in their order, the connection of each that answered
    // before `deadline`, closed for the others. Only one attempt is made at a full queue.
    static std::vector<FrameSocket> greetAll(const std::vector<qint32>& pids, Deadline deadline);
    // One request on `socket` and its reply: Done, or why there is none (Malformed for a reply
    // that does not decode or answers another request).
    static FrameSocket::Status exchange(FrameSocket& socket, const WireRequest& request, Deadline deadline,
                                        WireReply& reply, const WireWriter::ElementId& elementId = {},
                                        const WireReader::ElementOf& elementOf = {});

    // The application served as `pid`, whichever run answers it first.
    static std::shared_ptr<RemoteApplication> make(qint32 pid);
    ~RemoteApplication();

    qint32 pid() const;
    bool sameRun(const RemoteApplication& other) const;
    // The application element.
    Element element();
    // False once another run was found at the pid, or its socket is no longer the one greeted:
    // a new element of the pid is then another application.
    bool mayBeCurrent() const;

    // Sends `request` about the element numbered `element` and waits for the answer, no longer
    // than the element's messaging time-out, connecting first when needed.
    Error request(quint64 element, WireRequest request, std::optional<Value>& value);

    void setMessagingTimeout(quint64 element, float seconds);
    float effectiveMessagingTimeout(quint64 element) const;

    RemoteApplication(const RemoteApplication&) = delete;
    RemoteApplication& operator=(const RemoteApplication&) = delete;

private:
    struct Lease {
        FrameSocket socket;
        // Kept from an earlier request: the server may have closed it since.
        bool reused = false;
    };

    explicit RemoteApplication(qint32 pid);

    // The greeting in two halves: the connection and the hello sent on it (Closed when no server
    // of this user runs as `pid`, TimedOut when its queue stayed full until `deadline`), then the
    // answer (Closed when the connection was closed before it, Malformed when it is no greeting
    // of `pid`). The connection is closed on failure.
    static FrameSocket::Status sendHello(qint32 pid, Deadline deadline, FrameSocket& socket);
    static FrameSocket::Status receiveHello(qint32 pid, Deadline deadline, FrameSocket& socket,
                                            WireReply::Hello& hello);
    static FrameSocket::Status receiveReply(FrameSocket& socket, quint64 id, Deadline deadline, WireReply& reply,
                                            const WireReader::ElementOf& elementOf);

    // A connection for one request, none when none came before `deadline` (or this run is over).
    std::optional<Lease> lease(Deadline deadline);
    void giveBack(std::optional<FrameSocket> socket);
    // Takes the run that greeted as this one's when none is yet; false when it is another.
    bool take(const WireReply::Hello& hello, int socketFile);
    // The application element goes by 0 here, its server's number once known.
    quint64 wireId(quint64 element) const;
    quint64 elementKey(quint64 id) const;

    const qint32 pid_;
    // Set once, by the first greeting: the run, the number of its application element and its
    // socket, held open so that no other socket can take its number on the disk meanwhile.
    std::atomic<bool> bound_{false};
    QByteArray nonce_;
    quint64 application_ = 0;
    int socketFile_ = -1;
    dev_t socketDevice_ = 0;
    ino_t socketInode_ = 0;
    std::atomic<quint64> nextRequest_{1};
    // Set once a connection found another run at the pid: nothing of this one answers again.
    std::atomic<bool> over_{false};

    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::vector<FrameSocket> idle_;
    int open_ = 0;
    QHash<quint64, float> timeouts_;
};

} // namespace orvane::platform::ax
