/*
 * Sends one JSON request per loopback connection and returns the parsed reply. send() fixes a
 * single deadline, then runs connectTo(), writeAll(), readReply() and parseReply() on a
 * non-blocking socket; whenever one of the socket steps would block, it waits in waitFor() against
 * that same deadline. Failures leave as BridgeFailure, and their kind matters:
 * sendWaitingForScript() retries a refused connection and nothing else. isListening() stands
 * apart, making only the connection and reporting failure as false.
 */
#include "AbletonOrvane/bridge/BridgeClient.h"
#include "AbletonOrvane/bridge/BridgeReplyParser.h"

#include "AbletonOrvane/bridge/AbletonApp.h"
#include "OrvaneCore/insertion/InsertionCenter.h"

#include <QJsonDocument>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orvane::live {

namespace {

using Deadline = std::chrono::steady_clock::time_point;

BridgeFailure replyTooLong() {
    return BridgeFailure::invalidResponse(QStringLiteral("réponse trop longue (plus de 64 Mio sans fin de ligne)"));
}

QString errorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The error number comes in by value, so the text building here can't disturb it through errno.
BridgeFailure systemFailure(const char* call, int error) {
    return BridgeFailure::system(QStringLiteral("%1() : %2").arg(QLatin1String(call), errorText(error)));
}

Deadline deadlineAfter(double seconds) {
    const auto now = std::chrono::steady_clock::now();
    // Written as a negation so that NaN lands here too, along with zero and negative values; the
    // deadline is then already reached.
    if (!(seconds > 0))
        return now;
    // Beyond a day the deadline is as good as none; the cap keeps the conversion in range.
    const double bounded = std::min(seconds, 86400.0 * 365);
    // The cap of 365 days is about 3.2e16 ns, well inside a signed 64-bit count (about 9.2e18).
    return now +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(bounded));
}

// Owns one descriptor and closes it on every way out, exceptions included; a copy would close it
// twice. Being non-blocking, its calls return at once with EINPROGRESS or EAGAIN, which is what
// lets the callers enforce a deadline. Creation can fail, so isValid() has to be checked before
// use.
class Socket {
public:
    Socket() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        if (fd_ >= 0) {
            // Linux has no SO_NOSIGPIPE: writes pass MSG_NOSIGNAL instead.
            const int flags = ::fcntl(fd_, F_GETFL);
            ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
        }
    }
    ~Socket() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    int fd() const { return fd_; }
    bool isValid() const { return fd_ >= 0; }

    // 0, or the errno of an immediate failure.
    int connect(quint16 port) const {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // Port and address go in network byte order: 9871 is 0x268F and is stored as the bytes 26
        // 8F.
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            return 0;
        return errno;
    }

    // The outcome of a connect that went on in the background: 0 for success, else its errno.
    // Reading SO_ERROR also clears it, so it is to be asked once.
    int pendingError() const {
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
            return errno;
        return error;
    }

private:
    int fd_;
};

// Waits until the socket is ready for `events`, in slices of at most 1 s so that the deadline is
// looked at again at least once a second.
void waitFor(const Socket& socket, short events, Deadline deadline, double timeout) {
    for (;;) {
        const auto remaining = deadline - std::chrono::steady_clock::now();
        // Tested before polling, so a passed deadline throws even if the socket has become ready.
        // `timeout` serves only for the message.
        if (remaining <= std::chrono::steady_clock::duration::zero())
            throw BridgeFailure::timeout(timeout);
        // With 2.5 s left and no event, the waits are about 1 s, 1 s and 0.5 s, then the test
        // above throws.
        const auto slice = std::min<std::chrono::steady_clock::duration>(remaining, std::chrono::seconds(1));
        pollfd entry{socket.fd(), events, 0};
        const int result = ::poll(&entry, 1, int(std::chrono::duration_cast<std::chrono::milliseconds>(slice).count()));
        // Also reached when poll reports an error or a hang-up; the caller's next socket call then
        // brings out the actual errno.
        if (result > 0)
            return;
        if (result < 0 && errno != EINTR)
            throw systemFailure("poll", errno);
    }
}

void connectTo(const Socket& socket, quint16 port, Deadline deadline, double timeout) {
    const int error = socket.connect(port);
    if (error == 0)
        return;
    if (error == ECONNREFUSED)
        throw BridgeFailure::connectionRefused(port);
    if (error != EINPROGRESS)
        throw systemFailure("connect", error);
    // A pending connect makes the socket writable whether it succeeded or failed, so the result
    // has to be read afterwards.
    waitFor(socket, POLLOUT, deadline, timeout);
    const int pending = socket.pendingError();
    // A refusal may arrive only now; it must get the same kind as an immediate one, or
    // sendWaitingForScript() would not retry it.
    if (pending == ECONNREFUSED)
        throw BridgeFailure::connectionRefused(port);
    if (pending != 0)
        throw systemFailure("connect", pending);
}

void writeAll(const Socket& socket, const QByteArray& bytes, Deadline deadline, double timeout) {
    qsizetype position = 0;
    while (position < bytes.size()) {
        // send() may take only part of the bytes, hence the running position. MSG_NOSIGNAL turns a
        // closed peer into an EPIPE error instead of a signal that would end the process.
        const ssize_t written =
            ::send(socket.fd(), bytes.constData() + position, size_t(bytes.size() - position), MSG_NOSIGNAL);
        if (written > 0) {
            position += written;
        } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            waitFor(socket, POLLOUT, deadline, timeout);
        } else {
            // A return of 0 sets no errno, so EIO is reported for it.
            throw systemFailure("write", written == 0 ? EIO : errno);
        }
    }
}

// The data up to the first line break, or all of it when the peer closed first. Reads go straight
// into the buffer and only the bytes just read are searched, so a long reply costs one pass.
QByteArray readReply(const Socket& socket, Deadline deadline, double timeout) {
    constexpr qsizetype chunk = 65536;
    QByteArray received;
    for (;;) {
        // Needed on each pass: a peer that keeps sending never lets the loop reach waitFor(),
        // which holds the other deadline test.
        if (std::chrono::steady_clock::now() >= deadline)
            throw BridgeFailure::timeout(timeout);
        // Read first and wait only when nothing is there: a long reply costs no poll per piece.
        const qsizetype before = received.size();
        received.resize(before + chunk);
        const ssize_t count = ::read(socket.fd(), received.data() + before, size_t(chunk));
        // Saved at once, because the resize below may change errno.
        const int error = errno;
        // Cuts the buffer back to what was really read; a count of -1 is taken as 0, so earlier
        // data stays intact.
        received.resize(before + std::max<ssize_t>(count, 0));
        if (count > 0) {
            if (std::memchr(received.constData() + before, '\n', size_t(count)) != nullptr)
                break;
            // Tested only when the piece holds no line break. The buffer can thus pass the limit
            // by up to one chunk, and a line that ends in that last piece is measured in
            // parseReply().
            if (received.size() > BridgeClient::maxReplyBytes)
                throw replyTooLong();
        } else if (count == 0) {
            // The peer closed: whatever has arrived counts as the reply, even without a final line
            // break.
            break;
        } else if (error == EAGAIN || error == EWOULDBLOCK) {
            waitFor(socket, POLLIN, deadline, timeout);
        } else if (error != EINTR) {
            throw systemFailure("read", error);
        }
    }
    return received;
}

// The first non-empty line: leading line breaks are skipped, what follows the line is ignored.
QByteArray replyLine(QByteArray received) {
    // For "\n{}\nrest", start becomes 1 and end 3, which gives "{}".
    qsizetype start = 0;
    while (start < received.size() && received[start] == '\n')
        ++start;
    qsizetype end = received.indexOf('\n', start);
    if (end < 0)
        end = received.size();
    if (start == 0) {
        received.truncate(end); // the usual case: no copy
        return received;
    }
    return received.sliced(start, end - start);
}

QJsonObject parseReply(QByteArray received) {
    // Moved down to replyLine() so that a reply of many megabytes can be cut in place rather than
    // copied.
    const QByteArray line = replyLine(std::move(received));
    if (line.isEmpty())
        throw BridgeFailure::invalidResponse(QStringLiteral("(vide)"));
    if (line.size() > BridgeClient::maxReplyBytes)
        throw replyTooLong();
    std::optional<QJsonObject> object = BridgeReplyParser::parse(line);
    if (!object)
        throw BridgeFailure::invalidResponse(QString::fromUtf8(line));
    return std::move(*object);
}

} // namespace

BridgeClient::BridgeClient() : BridgeClient(Environment()) {}

// Clock and queue are kept as references, so they must outlive the client and its copies. An empty
// token source stays empty and sends no token. Leaving out startDate calls appStartDate(), which
// fixes the program's start if nothing did so before.
BridgeClient::BridgeClient(Environment environment)
    : port_(environment.port), clock_(environment.clock ? *environment.clock : platform::Clock::shared()),
      queue_(environment.queue ? *environment.queue : platform::MainQueue::shared()),
      journal_(std::move(environment.journal)), liveIsRunning_(std::move(environment.liveIsRunning)),
      token_(std::move(environment.token)), startDate_(environment.startDate.value_or(appStartDate())) {
    if (!journal_)
        journal_ = [](LogLevel level, const QString& text) { InsertionCenter::shared().log(level, text); };
    if (!liveIsRunning_)
        liveIsRunning_ = [] { return AbletonApp::runningApplication() != nullptr; };
}

QJsonObject BridgeClient::send(const QJsonObject& request, double timeout) const {
    // Taken before the socket exists, so connecting, writing and reading share one allowance: 0.4
    // s spent connecting out of 2 s leaves 1.6 s.
    const Deadline deadline = deadlineAfter(timeout);
    const Socket socket;
    if (!socket.isValid())
        throw systemFailure("socket", errno);
    connectTo(socket, port_, deadline, timeout);

    QJsonObject sent = request;
    if (token_) {
        // The source may have no token to give; the request then goes out unchanged. A "token" key
        // already in the request is replaced.
        if (const auto token = token_())
            sent.insert(QStringLiteral("token"), *token);
    }
    // A QJsonObject always serialises, so unlike a loose dictionary nothing can fail here.
    QByteArray bytes = QJsonDocument(sent).toJson(QJsonDocument::Compact);
    // The line break ends the request. Compact JSON holds none itself, since those inside strings
    // are escaped.
    bytes.append('\n');
    writeAll(socket, bytes, deadline, timeout);
    return parseReply(readReply(socket, deadline, timeout));
}

QJsonObject BridgeClient::sendWaitingForScript(const QJsonObject& request, const QString& label, double timeout) const {
    const auto start = clock_.now();
    for (;;) {
        try {
            QJsonObject reply = send(request, timeout);
            const double elapsed = std::chrono::duration<double>(clock_.now() - start).count();
            if (elapsed >= 1) {
                const QString line = QStringLiteral("Remote Script OrvaneBridge prêt après %1 s d'attente (Live en "
                                                    "cours de démarrage) : %2.")
                                         .arg(std::lround(elapsed))
                                         .arg(label);
                // Posted so that the journal is written on the queue's thread, not the caller's;
                // the copies in the capture keep it independent of this client.
                queue_.post([journal = journal_, line] { journal(LogLevel::info, line); });
            }
            return reply;
        } catch (const BridgeFailure& failure) {
            // A refusal happens before any byte is written, so repeating the request can't carry
            // it out twice. After a time-out that would not be certain.
            if (failure.kind() != BridgeFailure::Kind::connectionRefused)
                throw;
            // For a program started at 10:00:00, a refusal at 10:00:59 is still retried and one at
            // 10:01:00 is thrown on. Each attempt gets the full `timeout` anew.
            if (clock_.date() >= startDate_.addSecs(60) || !liveIsRunning_())
                throw;
        }
        clock_.sleep(std::chrono::seconds(1));
    }
}

bool BridgeClient::isListening(double timeout) const {
    const Socket socket;
    if (!socket.isValid())
        return false;
    const int error = socket.connect(port_);
    if (error == 0)
        return true;
    if (error != EINPROGRESS)
        return false;
    pollfd entry{socket.fd(), POLLOUT, 0};
    // 0.5 s becomes 500 ms; the clamp keeps negative values from meaning an endless poll and large
    // ones from overflowing int.
    const double milliseconds = std::clamp(timeout * 1000, 0.0, double(INT_MAX));
    if (::poll(&entry, 1, int(milliseconds)) <= 0)
        return false;
    // Writable may also mean refused, so only a zero error counts as listening.
    return socket.pendingError() == 0;
}

QString BridgeClient::jsonText(const QJsonObject& object) {
    // QJsonObject keeps its keys sorted.
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

QDateTime BridgeClient::appStartDate() {
    // A static local is set once, even with several threads calling; later calls return the same
    // moment.
    static const QDateTime start = platform::Clock::shared().date();
    return start;
}

} // namespace orvane::live
