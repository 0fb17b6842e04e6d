#pragma once
// A stand-in for OrvaneBridge in tests and benchmarks: a TCP server on an ephemeral 127.0.0.1 port,
// run on its own thread, that records every request (parsed and raw) and answers each command as
// the test scripts it: a reply object, raw bytes, a reply cut into pieces with pauses, after a
// delay, closing without a word, never answering, flooding without a line break; it can also
// refuse connections (listener closed), close them before reading, and require a token.

#include "AbletonOrvane/bridge/BridgeClient.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace orvane::live::testing {

class ScriptedBridgePeer {
public:
    using Milliseconds = std::chrono::milliseconds;

    struct Answer {
        enum class Kind { bytes, close, silence, flood };
        Kind kind = Kind::bytes;
        QByteArray bytes;             // what is written (bytes)
        qsizetype pieceSize = 0;      // written in pieces of this size when positive
        Milliseconds pause{0};        // between pieces
        Milliseconds delay{0};        // before answering
        qint64 floodBytes = 0;        // filler written without a line break (flood)
        std::function<void()> before; // run on the peer's thread once the request is in

        // The object as one compact line.
        static Answer reply(const QJsonObject& object);
        static Answer raw(QByteArray bytes);
        static Answer inPieces(QByteArray bytes, qsizetype pieceSize, Milliseconds pause);
        static Answer closing();
        // Keeps the connection open without a word until the client goes.
        static Answer silence();
        static Answer flood(qint64 bytes);

        Answer after(Milliseconds wait) const;
        Answer then(std::function<void()> hook) const;
    };

    struct Request {
        QJsonObject object;
        QByteArray raw;
    };

    ScriptedBridgePeer();
    ~ScriptedBridgePeer();
    ScriptedBridgePeer(const ScriptedBridgePeer&) = delete;
    ScriptedBridgePeer& operator=(const ScriptedBridgePeer&) = delete;

    quint16 port() const { return port_; }
    // A client of this peer on the test's clock and queue: no journal, Live running.
    BridgeClient::Environment clientEnvironment(platform::Clock& clock, platform::MainQueue& queue) const;
    // The same for any loopback port (the simulated Live's script).
    static BridgeClient::Environment clientEnvironment(quint16 port, platform::Clock& clock,
                                                       platform::MainQueue& queue);

    // Answers for the command's requests in turn; the last one answers every later request.
    void script(const QString& command, std::vector<Answer> answers);
    void script(const QString& command, Answer answer) { script(command, std::vector<Answer>{std::move(answer)}); }
    // The answer to an unscripted command; by default OrvaneBridge's answer to an unknown command.
    void setFallback(Answer answer);
    // Closes the listener (connections are refused) or opens it again on the same port.
    void setRefusing(bool refusing);
    // Closes every connection as soon as it is accepted, before reading anything.
    void setClosingOnAccept(bool closing);
    // Requests without this "token" get a refusal in place of their answer.
    void requireToken(const QString& token);

    std::vector<Request> requests() const;
    // Waits (real time) until `count` requests have come in; the default leaves room for a loaded machine.
    bool waitForRequests(size_t count, Milliseconds timeout = Milliseconds(60000)) const;
    // Bytes written by flood answers so far.
    qint64 floodWritten() const { return floodWritten_; }
    // Connections accepted and closed again.
    int finishedConnections() const { return finishedConnections_; }
    // Waits (real time) until `count` connections have been closed again.
    bool waitForFinishedConnections(int count, Milliseconds timeout = Milliseconds(60000)) const;

private:
    void run();
    bool applyWake();
    bool openListener();
    void handle(int connection);
    std::optional<QByteArray> readRequest(int connection);
    Answer answerFor(const Request& request);
    bool pauseFor(Milliseconds wait);
    bool writeAll(int connection, const char* data, qsizetype size);
    void waitForClose(int connection);
    // Polls the connection and the wake-up; false when the peer stops.
    bool waitOn(int connection, short events, int timeoutMs, bool& ready);

    quint16 port_ = 0;
    int listener_ = -1;
    int wake_ = -1;
    std::thread thread_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stopping_ = false;
    bool refusing_ = false;
    bool listening_ = false;
    bool closingOnAccept_ = false;
    std::optional<QString> token_;
    QHash<QString, std::deque<Answer>> scripts_;
    Answer fallback_;
    std::vector<Request> requests_;
    std::atomic<qint64> floodWritten_{0};
    std::atomic<int> finishedConnections_{0};
};

} // namespace orvane::live::testing
