/*
 * Serves one loopback connection at a time from its own thread: reads a request up to the first
 * line break, picks the answer queued for its "cmd", records the request, then plays the answer
 * and closes. The test's thread changes scripts and switches under mutex_, which also guards the
 * recorded requests. Socket waits and pauses go through waitOn, which also polls the eventfd
 * wake_, so a stop or a change of listener gets through while the thread is waiting. changed_
 * tells waiting tests of new requests, finished connections and listener changes.
 */
#include "tests/support/live/ScriptedBridgePeer.h"

#include <QJsonDocument>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orvane::live::testing {

namespace {

// 256 MiB, or 268,435,456 bytes; readRequest drops a connection that sends more than this without
// a line break.
constexpr qsizetype maxRequestBytes = qsizetype(256) * 1024 * 1024;

void setNonBlocking(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

} // namespace

ScriptedBridgePeer::Answer ScriptedBridgePeer::Answer::reply(const QJsonObject& object) {
    // Compact JSON escapes line breaks inside strings, so the one appended here is the only one
    // and marks the end of the reply.
    return raw(QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n');
}

ScriptedBridgePeer::Answer ScriptedBridgePeer::Answer::raw(QByteArray bytes) {
    Answer answer;
    answer.bytes = std::move(bytes);
    return answer;
}

ScriptedBridgePeer::Answer ScriptedBridgePeer::Answer::inPieces(QByteArray bytes, qsizetype pieceSize,
                                                                Milliseconds pause) {
    // Ten bytes with a pieceSize of 4 go out as 4, 4 and 2, with the pause before the second and
    // third pieces.
    Answer answer = raw(std::move(bytes));
    answer.pieceSize = pieceSize;
    answer.pause = pause;
    return answer;
}

ScriptedBridgePeer::Answer ScriptedBridgePeer::Answer::closing() {
    Answer answer;
    answer.kind = Kind::close;
    return answer;
}

ScriptedBridgePeer::Answer ScriptedBridgePeer::Answer::silence() {
    Answer answer;
    answer.kind = Kind::silence;
    return answer;
}

ScriptedBridgePeer::Answer ScriptedBridgePeer::Answer::flood(qint64 bytes) {
    Answer answer;
    answer.kind = Kind::flood;
    answer.floodBytes = bytes;
    return answer;
}

ScriptedBridgePeer::Answer ScriptedBridgePeer::Answer::after(Milliseconds wait) const {
    // Works on a copy, so an answer kept by the test can be reused with other delays or hooks, and
    // calls can be chained.
    Answer answer = *this;
    answer.delay = wait;
    return answer;
}

ScriptedBridgePeer::Answer ScriptedBridgePeer::Answer::then(std::function<void()> hook) const {
    Answer answer = *this;
    answer.before = std::move(hook);
    return answer;
}

ScriptedBridgePeer::ScriptedBridgePeer()
    : fallback_(Answer::reply(QJsonObject{{"ok", false},
                                          {"error_code", "bad_request"},
                                          {"error", QStringLiteral("commande inconnue")},
                                          {"script_version", "0.6.0"}})) {
    // Non-blocking, so applyWake's read can't hang; writes made before a read add up and are
    // drained together as a single wake-up.
    wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_ < 0 || !openListener())
        throw std::runtime_error("ScriptedBridgePeer: no listener");
    // Started last, because run() uses wake_ and the listener at once.
    thread_ = std::thread([this] { run(); });
}

ScriptedBridgePeer::~ScriptedBridgePeer() {
    {
        // The flag is set before the wake-up is written, so the thread finds it when it wakes.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    const quint64 one = 1;
    [[maybe_unused]] auto written = ::write(wake_, &one, sizeof one);
    // Joined before the descriptors are closed, since the thread may still be polling them.
    thread_.join();
    if (listener_ >= 0)
        ::close(listener_);
    ::close(wake_);
}

bool ScriptedBridgePeer::openListener() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Lets setRefusing(false) bind the same port again while earlier connections linger in
    // TIME_WAIT.
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Zero on the first call, so the system picks a free port; later calls pass the port found
    // then, which clients already hold.
    address.sin_port = htons(port_);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return false;
    }
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // A client can vanish between poll and accept; a blocking accept would then hold the thread
    // where no wake-up reaches it.
    setNonBlocking(fd);
    listener_ = fd;
    listening_ = true;
    return true;
}

void ScriptedBridgePeer::script(const QString& command, std::vector<Answer> answers) {
    std::lock_guard lock(mutex_);
    // Replaces whatever was still queued for the command; an empty list sends it back to the
    // fallback answer.
    scripts_[command] = std::deque<Answer>(answers.begin(), answers.end());
}

void ScriptedBridgePeer::setFallback(Answer answer) {
    std::lock_guard lock(mutex_);
    fallback_ = std::move(answer);
}

// Must not be called from a then() hook: that runs on the peer's thread, the one that has to apply
// the change, so the wait would not end. Waiting releases mutex_, which applyWake needs.
void ScriptedBridgePeer::setRefusing(bool refusing) {
    std::unique_lock lock(mutex_);
    refusing_ = refusing;
    const quint64 one = 1;
    [[maybe_unused]] auto written = ::write(wake_, &one, sizeof one);
    // The peer's thread owns the listener; wait until it has opened or closed it.
    changed_.wait(lock, [&] { return listening_ == !refusing_ || stopping_; });
}

void ScriptedBridgePeer::setClosingOnAccept(bool closing) {
    std::lock_guard lock(mutex_);
    closingOnAccept_ = closing;
}

void ScriptedBridgePeer::requireToken(const QString& token) {
    std::lock_guard lock(mutex_);
    token_ = token;
}

std::vector<ScriptedBridgePeer::Request> ScriptedBridgePeer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

bool ScriptedBridgePeer::waitForRequests(size_t count, Milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // Counts requests since construction, as the list is never cleared; returns false when the
    // timeout passes first.
    return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

bool ScriptedBridgePeer::waitForFinishedConnections(int count, Milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return finishedConnections_ >= count; });
}

// Drains the wake-up and opens or closes the listener as asked; false when the peer stops.
bool ScriptedBridgePeer::applyWake() {
    quint64 value = 0;
    // Resets the eventfd's counter to zero; otherwise poll would report the same wake-up again at
    // once.
    [[maybe_unused]] auto drained = ::read(wake_, &value, sizeof value);
    std::lock_guard lock(mutex_);
    if (stopping_)
        return false;
    // Compares the wanted state with the actual one, so repeated or cancelled requests to refuse
    // leave the listener alone.
    if (refusing_ && listening_) {
        ::close(listener_);
        listener_ = -1;
        listening_ = false;
    } else if (!refusing_ && !listening_) {
        openListener();
    }
    changed_.notify_all();
    return true;
}

// True with ready false means a timeout, a handled wake-up or an interrupted poll, so callers
// check both results. A negative connection waits on the wake-up alone.
bool ScriptedBridgePeer::waitOn(int connection, short events, int timeoutMs, bool& ready) {
    pollfd entries[2] = {{wake_, POLLIN, 0}, {connection, events, 0}};
    const int count = connection >= 0 ? 2 : 1;
    ready = false;
    const int result = ::poll(entries, nfds_t(count), timeoutMs);
    if (result < 0)
        return errno == EINTR;
    if (entries[0].revents != 0 && !applyWake())
        return false;
    // Hang-ups and errors count as ready too; the read or send that follows then reports them.
    ready = count == 2 && entries[1].revents != 0;
    return true;
}

void ScriptedBridgePeer::run() {
    for (;;) {
        int listener;
        {
            std::lock_guard lock(mutex_);
            // A stop seen inside a connection's handling has drained the wake-up already.
            if (stopping_)
                return;
            // Read afresh on each turn, because applyWake may have closed the listener or opened
            // another one; -1 while refusing leaves only the wake-up to wait on.
            listener = listening_ ? listener_ : -1;
        }
        bool ready = false;
        if (!waitOn(listener, POLLIN, -1, ready))
            return;
        if (!ready)
            continue;
        const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection < 0)
            continue;
        bool closeAtOnce;
        {
            std::lock_guard lock(mutex_);
            closeAtOnce = closingOnAccept_;
        }
        // A connection closed at once leaves no recorded request but still counts as finished.
        if (!closeAtOnce)
            handle(connection);
        ::close(connection);
        {
            // The counter is atomic for its lock-free getter; the lock keeps the increment from
            // falling between a waiter's check and its sleep, where the notification would be
            // lost.
            std::lock_guard lock(mutex_);
            ++finishedConnections_;
        }
        changed_.notify_all();
    }
}

std::optional<QByteArray> ScriptedBridgePeer::readRequest(int connection) {
    QByteArray received;
    char buffer[65536];
    while (!received.contains('\n')) {
        bool ready = false;
        // The ten seconds apply to each wait for data, not to the request as a whole.
        if (!waitOn(connection, POLLIN, 10000, ready) || !ready)
            return std::nullopt;
        const ssize_t count = ::read(connection, buffer, sizeof buffer);
        if (count > 0) {
            received.append(buffer, count);
            if (received.size() > maxRequestBytes)
                return std::nullopt;
        } else if (count == 0) {
            // The client ended its side without a line break; what came so far, possibly nothing,
            // is taken as the request.
            break;
        } else if (errno != EAGAIN && errno != EINTR) {
            return std::nullopt;
        }
    }
    const qsizetype end = received.indexOf('\n');
    // Anything after the first line break is dropped: "a\nb" gives "a".
    return end < 0 ? received : received.left(end);
}

ScriptedBridgePeer::Answer ScriptedBridgePeer::answerFor(const Request& request) {
    std::lock_guard lock(mutex_);
    // Checked before the script, so a refused request doesn't use up a scripted answer.
    if (token_ && request.object.value("token").toString() != *token_)
        return Answer::reply(QJsonObject{
            {"ok", false}, {"error_code", "bad_token"}, {"error", QStringLiteral("jeton absent ou incorrect")}});
    const auto found = scripts_.find(request.object.value("cmd").toString());
    if (found == scripts_.end() || found->empty())
        return fallback_;
    Answer answer = found->front();
    // With answers A and B, the first request takes A and removes it; the second gets B, which
    // stays for all later ones.
    if (found->size() > 1)
        found->pop_front();
    return answer;
}

bool ScriptedBridgePeer::pauseFor(Milliseconds wait) {
    // A fixed deadline keeps wake-ups from lengthening or cutting short the pause: each turn waits
    // only for what is left.
    const auto until = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const auto left = std::chrono::duration_cast<Milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return true;
        bool ready = false;
        if (!waitOn(-1, 0, int(left.count()), ready))
            return false;
    }
}

bool ScriptedBridgePeer::writeAll(int connection, const char* data, qsizetype size) {
    qsizetype position = 0;
    while (position < size) {
        // MSG_NOSIGNAL turns a write to a departed client into an error; otherwise SIGPIPE could
        // end the test process. A partial send advances the position and the loop goes on.
        const ssize_t written = ::send(connection, data + position, size_t(size - position), MSG_NOSIGNAL);
        if (written > 0) {
            position += written;
            continue;
        }
        if (written < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        bool ready = false;
        if (!waitOn(connection, POLLOUT, 10000, ready) || !ready)
            return false;
    }
    return true;
}

void ScriptedBridgePeer::waitForClose(int connection) {
    char buffer[4096];
    for (;;) {
        bool ready = false;
        if (!waitOn(connection, POLLIN, -1, ready))
            return;
        if (!ready)
            continue;
        // Incoming bytes are thrown away; only end of stream, a real error or the peer's stop ends
        // the wait, which has no time limit.
        const ssize_t count = ::read(connection, buffer, sizeof buffer);
        if (count == 0 || (count < 0 && errno != EAGAIN && errno != EINTR))
            return;
    }
}

void ScriptedBridgePeer::handle(int connection) {
    const auto raw = readRequest(connection);
    if (!raw)
        return;
    // Input that isn't a JSON object gives an empty object, but the raw bytes are recorded all the
    // same.
    Request request{QJsonDocument::fromJson(*raw).object(), *raw};
    // Chosen before the request is announced, so a test that changes the script after
    // waitForRequests can't alter this answer.
    const Answer answer = answerFor(request);
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        changed_.notify_all();
    }
    // Runs without mutex_ held, so the hook may call script() or requests(); any delay starts
    // after it.
    if (answer.before)
        answer.before();
    if (answer.delay.count() > 0 && !pauseFor(answer.delay))
        return;
    switch (answer.kind) {
    case Answer::Kind::close:
        return;
    case Answer::Kind::silence:
        waitForClose(connection);
        return;
    case Answer::Kind::flood: {
        const QByteArray filler(65536, 'x');
        // Sends whole blocks, so the total rounds up: 100,000 bytes asked for become two blocks,
        // 131,072 bytes.
        for (qint64 sent = 0; sent < answer.floodBytes; sent += filler.size()) {
            if (!writeAll(connection, filler.constData(), filler.size()))
                return;
            floodWritten_ += filler.size();
        }
        return;
    }
    case Answer::Kind::bytes:
        break;
    }
    // Without a piece size everything goes in one piece; empty bytes give a step of zero, but the
    // loop then never starts.
    const qsizetype piece = answer.pieceSize > 0 ? answer.pieceSize : answer.bytes.size();
    for (qsizetype position = 0; position < answer.bytes.size(); position += piece) {
        if (position > 0 && answer.pause.count() > 0 && !pauseFor(answer.pause))
            return;
        if (!writeAll(connection, answer.bytes.constData() + position, std::min(piece, answer.bytes.size() - position)))
            return;
    }
}

BridgeClient::Environment ScriptedBridgePeer::clientEnvironment(platform::Clock& clock,
                                                                platform::MainQueue& queue) const {
    return clientEnvironment(port_, clock, queue);
}

BridgeClient::Environment ScriptedBridgePeer::clientEnvironment(quint16 port, platform::Clock& clock,
                                                                platform::MainQueue& queue) {
    BridgeClient::Environment environment;
    environment.port = port;
    // Only the addresses are kept, so the clock and queue must outlive the use of this
    // environment.
    environment.clock = &clock;
    environment.queue = &queue;
    environment.journal = [](LogLevel, const QString&) {};
    environment.liveIsRunning = [] { return true; };
    return environment;
}

} // namespace orvane::live::testing
