#pragma once
// The edition's only way to reach OrvaneBridge inside Live: one request is one loopback TCP
// connection carrying one JSON object line out and one back. Calls block the calling thread (a
// worker's) for at most their time-out; the session, the list refreshes, the capture and the
// diagnostics send through it, the monitor probes with isListening().

#include "AbletonOrvane/bridge/BridgeFailure.h"
#include "OrvaneCore/model/LogLevel.h"
#include "platform/Clock.h"
#include "platform/MainQueue.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <functional>
#include <optional>

namespace orvane::live {

class BridgeClient {
public:
    static constexpr quint16 defaultPort = 9871;
    // A reply line longer than this is refused rather than buffered.
    static constexpr qsizetype maxReplyBytes = qsizetype(64) * 1024 * 1024;

    // Receives a journal line on the main thread.
    using Journal = std::function<void(LogLevel, const QString&)>;
    // Whether Live runs, asked before each wait for a starting Live.
    using LiveProbe = std::function<bool()>;
    // The per-user token sent as the request key "token"; read afresh for every request.
    using TokenSource = std::function<std::optional<QString>()>;

    // What a client works with; what is left empty takes the program's own.
    struct Environment {
        quint16 port = defaultPort;
        // Paces the waits for a starting Live (the socket deadline is always real time).
        platform::Clock* clock = nullptr;
        platform::MainQueue* queue = nullptr;
        // The insertion centre's journal when empty.
        Journal journal;
        // AbletonApp::runningApplication() when empty.
        LiveProbe liveIsRunning;
        // No token is sent when empty.
        TokenSource token;
        // appStartDate() when absent.
        std::optional<QDateTime> startDate;
    };

    BridgeClient();
    explicit BridgeClient(Environment environment);

    quint16 port() const { return port_; }

    // One exchange bounded by `timeout` seconds (connect, write and read together). Throws
    // BridgeFailure.
    QJsonObject send(const QJsonObject& request, double timeout) const;
    // send(), retried every second while the port is refused, Live runs and the program started
    // less than 60 s ago; a success that took 1 s or more is journalled with `label`.
    QJsonObject sendWaitingForScript(const QJsonObject& request, const QString& label, double timeout) const;
    // Whether something accepts connections on the port within `timeout` seconds; never throws.
    bool isListening(double timeout) const;

    // Indented, keys sorted: how the diagnostics print a reply.
    static QString jsonText(const QJsonObject& object);

    // The moment the program started: taken once, on first use (the edition's start-up touches it).
    static QDateTime appStartDate();

private:
    quint16 port_;
    platform::Clock& clock_;
    platform::MainQueue& queue_;
    Journal journal_;
    LiveProbe liveIsRunning_;
    TokenSource token_;
    QDateTime startDate_;
};

} // namespace orvane::live
