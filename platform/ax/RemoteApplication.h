#pragma once
// An application whose accessibility tree another process serves (a simulated application), as
// the client side of Accessibility reaches it: one run of it (its pid and the nonce it drew),
// up to WireFormat::maxConnections connections with one request each at a time, and the
// messaging time-outs of its elements, which stay in this process.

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
#include <vector>

namespace orvane::platform::ax {

class RemoteApplication : public std::enable_shared_from_this<RemoteApplication> {
public:
    using Deadline = FrameSocket::Deadline;

    // Connects to the process `pid` through its socket and greets it: the connection and the
    // greeting, or none when no server of this user runs as `pid` or it did not answer in time.
    static std::optional<WireReply::Hello> greet(qint32 pid, Deadline deadline, FrameSocket& socket);
    // One request on `socket` and its reply: Done, or why there is none (Malformed for a reply
    // that does not decode or answers another request).
    static FrameSocket::Status exchange(FrameSocket& socket, const WireRequest& request, Deadline deadline,
                                        WireReply& reply, const WireWriter::ElementId& elementId = {},
                                        const WireReader::ElementOf& elementOf = {});

    // The run that greeted on `socket`, which becomes its first connection.
    static std::shared_ptr<RemoteApplication> make(qint32 pid, const WireReply::Hello& hello, FrameSocket socket);

    qint32 pid() const;
    const QByteArray& nonce() const;
    bool sameRun(const RemoteApplication& other) const;
    Element element();
    // Keeps `socket`, greeted by this same run, for later requests when there is room for it.
    void keep(FrameSocket socket);

    // Sends `request` about the element numbered `element` and waits for the answer, no longer
    // than the element's messaging time-out, connecting first when needed.
    Error request(quint64 element, WireRequest request, std::optional<Value>& value);

    void setMessagingTimeout(quint64 element, float seconds);
    float effectiveMessagingTimeout(quint64 element) const;

    RemoteApplication(const RemoteApplication&) = delete;
    RemoteApplication& operator=(const RemoteApplication&) = delete;

private:
    RemoteApplication(qint32 pid, const WireReply::Hello& hello);

    // A connection for one request, none when none came before `deadline` (or this run is over).
    std::optional<FrameSocket> lease(Deadline deadline);
    void giveBack(std::optional<FrameSocket> socket);

    const qint32 pid_;
    const QByteArray nonce_;
    const quint64 application_;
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
