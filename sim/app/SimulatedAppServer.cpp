#include "sim/app/SimulatedAppServer.h"

#include "platform/CancellationToken.h"
#include "platform/ax/FrameSocket.h"
#include "platform/ax/Node.h"
#include "platform/ax/SocketFolder.h"
#include "platform/ax/WireReply.h"
#include "platform/ax/WireRequest.h"

#include <QFile>
#include <QHash>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <list>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace orvane::sim {

namespace ax = platform::ax;
using ax::Error;
using ax::FrameSocket;
using Operation = ax::WireFormat::Operation;

namespace {

// How long a reply may take to leave when the client does not read it.
constexpr auto sendBound = std::chrono::seconds(10);

} // namespace

struct SimulatedAppServer::State {
    struct Connection {
        // Idle while it waits for a request, Busy from a request to its reply, Closing once the
        // acceptor closed it (idle too long, or for a newcomer) and Ended once its thread is done.
        enum class Phase { Idle, Busy, Closing, Ended };
        // Kept here, closed under connectionsMutex once its thread is done: the acceptor never
        // shuts a descriptor that has become another's.
        FrameSocket socket;
        std::thread thread;
        std::atomic<Phase> phase{Phase::Idle};
        std::atomic<std::chrono::steady_clock::rep> idleSince{0};
    };

    Limits limits;
    ax::Application* application = nullptr;
    platform::InputReceiver* input = nullptr;
    QString path;
    ino_t inode = 0;
    int listener = -1;
    // Readable once the server stops; every thread polls it.
    int wake = -1;
    platform::CancellationToken stopping;
    QByteArray nonce;
    std::thread acceptor;
    std::mutex connectionsMutex;
    std::list<Connection> connections;

    std::mutex numbersMutex;
    // Handles compare and hash by their node, gone or not, without taking hold of it: a reply's
    // elements already numbered are found without touching their nodes, and a node at the
    // address of one gone is another key.
    QHash<ax::Element, quint64> byElement;
    QHash<quint64, std::weak_ptr<const ax::Node>> byId;
    quint64 lastId = 0;
    // A gone node's memory lasts as long as a weak handle to it (node and count are one
    // allocation): the handles of gone nodes are swept each time as many new ones as there are
    // live ones were given out, and at least every sweepEvery, so that the memory of a program
    // that builds its menus anew at each opening stays flat.
    static constexpr quint64 sweepEvery = 1 << 10;
    quint64 sweepAt = sweepEvery;

    quint64 number(const ax::Element& element);
    quint64 numberLocked(const ax::Element& element);
    std::shared_ptr<ax::Node> node(quint64 id);
    void sweepLocked();

    void accept();
    // Joins the threads of the connections that ended.
    void sweepConnectionsLocked();
    // Idle, with no request waiting on it.
    static bool idleLocked(const Connection& connection);
    // Closes an idle connection; false when it has just taken a request.
    static bool closeLocked(Connection& connection);
    // Closes the connections idle past the bound: how long until the next one may be, in
    // milliseconds, or -1 when none is open.
    int closeIdle();
    // Whether a newcomer may be served now, past the bound once the connection idle longest is
    // closed for it.
    bool makeRoom();
    // Waits a little, or until the server stops: true when it stops.
    bool pause();
    void serveConnection(Connection& connection);
    ax::WireReply answer(const ax::WireRequest& request);
};

quint64 SimulatedAppServer::State::number(const ax::Element& element) {
    std::lock_guard lock(numbersMutex);
    return numberLocked(element);
}

quint64 SimulatedAppServer::State::numberLocked(const ax::Element& element) {
    if (const auto found = byElement.constFind(element); found != byElement.cend())
        return *found;
    const auto node = element.node();
    if (!node)
        return 0;
    const quint64 id = ++lastId;
    byElement.insert(element, id);
    byId.insert(id, node);
    if (lastId >= sweepAt)
        sweepLocked();
    return id;
}

void SimulatedAppServer::State::sweepLocked() {
    for (auto it = byId.begin(); it != byId.end();)
        it = it->expired() ? byId.erase(it) : std::next(it);
    for (auto it = byElement.begin(); it != byElement.end();)
        it = it.key().node() ? std::next(it) : byElement.erase(it);
    sweepAt = lastId + std::max<quint64>(sweepEvery, quint64(byId.size()));
}

std::shared_ptr<ax::Node> SimulatedAppServer::State::node(quint64 id) {
    std::lock_guard lock(numbersMutex);
    const auto found = byId.constFind(id);
    return found == byId.cend() ? nullptr : std::const_pointer_cast<ax::Node>(found->lock());
}

ax::WireReply SimulatedAppServer::State::answer(const ax::WireRequest& request) {
    ax::WireReply reply;
    reply.id = request.id;
    if (!request.known()) {
        reply.error = Error::IllegalArgument;
        return reply;
    }
    const auto operation = Operation(request.operation);
    if (operation == Operation::Hello) {
        reply.hello = ax::WireReply::Hello{ax::WireFormat::protocolVersion, qint32(::getpid()), nonce,
                                           number(application->element())};
        return reply;
    }
    if (operation == Operation::KeyEvent) {
        input->receiveKey(request.keyCode, request.flags, request.down);
        return reply;
    }
    if (operation == Operation::MouseEvent) {
        const auto kind = platform::InputReceiver::Mouse(request.mouse);
        reply.value = ax::Value::boolean(input->offerMouse(kind, request.point, request.frontmostOnly));
        return reply;
    }
    const auto target = node(request.element);
    if (!target || target->application().get() != application) {
        reply.error = Error::InvalidUIElement;
        return reply;
    }
    // The client bounds the wait itself; a stop cuts it short.
    const ax::Application::Wait wait{std::nullopt, &stopping};
    switch (operation) {
    case Operation::Attribute:
        reply.error = application->copyAttributeValue(*target, request.name, reply.value, wait);
        break;
    case Operation::Attributes:
        reply.error =
            application->copyMultipleAttributeValues(*target, request.names, request.stopOnError, reply.value, wait);
        break;
    case Operation::ActionNames:
        reply.error = application->copyActionNames(*target, reply.value, wait);
        break;
    case Operation::Perform:
        reply.error = application->performAction(*target, request.name, wait);
        break;
    case Operation::SetAttribute:
        reply.error =
            application->setAttributeValue(*target, request.name, request.value.value_or(ax::Value::List{}), wait);
        break;
    default:
        reply.error = Error::IllegalArgument;
        break;
    }
    if (reply.error != Error::Success)
        reply.value.reset();
    return reply;
}

void SimulatedAppServer::State::serveConnection(Connection& connection) {
    using Phase = Connection::Phase;
    FrameSocket& socket = connection.socket;
    const auto elementOf = [this](quint64 id) {
        const auto found = node(id);
        return found ? found->element() : ax::Element();
    };
    // Called under numbersMutex: a reply's elements are numbered in one hold of it.
    const auto elementId = [this](const ax::Element& element) { return numberLocked(element); };
    QByteArray body;
    std::optional<ax::WireRequest> request;
    for (;;) {
        if (socket.receive(body, FrameSocket::Deadline::max(), wake) != FrameSocket::Status::Done)
            return;
        // Closed by the acceptor meanwhile: the request is left unanswered, and so undone, for the
        // client to send again.
        if (Phase idle = Phase::Idle; !connection.phase.compare_exchange_strong(idle, Phase::Busy))
            return;
        // A frame that does not decode ends the connection: nothing after it can be trusted.
        request = ax::WireRequest::decode(body, elementOf, request ? &*request : nullptr);
        if (!request)
            return;
        ax::WireReply reply = answer(*request);
        QByteArray frame;
        {
            std::lock_guard lock(numbersMutex);
            frame = reply.encode(elementId);
        }
        if (frame.isEmpty()) {
            // A value past the protocol's limits is not sent.
            reply.value.reset();
            reply.error = Error::Failure;
            frame = reply.encode();
        }
        if (socket.send(frame, std::chrono::steady_clock::now() + sendBound) != FrameSocket::Status::Done)
            return;
        connection.idleSince = std::chrono::steady_clock::now().time_since_epoch().count();
        connection.phase = Phase::Idle;
    }
}

void SimulatedAppServer::State::sweepConnectionsLocked() {
    connections.remove_if([](Connection& connection) {
        if (connection.phase != Connection::Phase::Ended)
            return false;
        connection.thread.join();
        return true;
    });
}

bool SimulatedAppServer::State::idleLocked(const Connection& connection) {
    int waiting = 0;
    return connection.phase == Connection::Phase::Idle && ::ioctl(connection.socket.fd(), FIONREAD, &waiting) == 0 &&
           waiting == 0;
}

bool SimulatedAppServer::State::closeLocked(Connection& connection) {
    if (auto idle = Connection::Phase::Idle;
        !connection.phase.compare_exchange_strong(idle, Connection::Phase::Closing))
        return false;
    ::shutdown(connection.socket.fd(), SHUT_RDWR);
    return true;
}

int SimulatedAppServer::State::closeIdle() {
    using Clock = std::chrono::steady_clock;
    std::lock_guard lock(connectionsMutex);
    sweepConnectionsLocked();
    if (connections.empty())
        return -1;
    const auto now = Clock::now().time_since_epoch();
    const auto bound = std::chrono::duration_cast<Clock::duration>(limits.idle);
    // One busy now is idle a whole bound at the soonest.
    Clock::duration next = bound;
    for (Connection& connection : connections) {
        if (connection.phase != Connection::Phase::Idle)
            continue;
        const auto left = Clock::duration(connection.idleSince) + bound - now;
        if (left > Clock::duration::zero() || !idleLocked(connection) || !closeLocked(connection))
            next = std::min(next, std::max(left, Clock::duration(std::chrono::milliseconds(1))));
    }
    return int(std::chrono::ceil<std::chrono::milliseconds>(next).count());
}

bool SimulatedAppServer::State::makeRoom() {
    using Phase = Connection::Phase;
    std::lock_guard lock(connectionsMutex);
    sweepConnectionsLocked();
    const auto served = std::count_if(connections.begin(), connections.end(),
                                      [](const Connection& connection) { return connection.phase != Phase::Closing; });
    if (served < limits.connections)
        return true;
    // The one idle longest.
    Connection* oldest = nullptr;
    for (Connection& connection : connections) {
        if (idleLocked(connection) && (!oldest || connection.idleSince < oldest->idleSince))
            oldest = &connection;
    }
    return oldest && closeLocked(*oldest);
}

bool SimulatedAppServer::State::pause() {
    pollfd stop{wake, POLLIN, 0};
    return ::poll(&stop, 1, 100) > 0;
}

void SimulatedAppServer::State::accept() {
    pollfd fds[2] = {{listener, POLLIN, 0}, {wake, POLLIN, 0}};
    for (;;) {
        if (::poll(fds, 2, closeIdle()) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents)
            return;
        if (!fds[0].revents)
            continue;
        // Every connection busy: the newcomer waits in the queue.
        if (!makeRoom()) {
            if (pause())
                return;
            continue;
        }
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            // Out of descriptors, the listener stays readable: wait for some to be given back
            // rather than spin on it.
            if ((errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) && pause())
                return;
            continue;
        }
        FrameSocket socket(fd);
        const auto peer = socket.peer();
        if (!peer || peer->uid != ::geteuid())
            continue;
        std::lock_guard lock(connectionsMutex);
        Connection& connection = connections.emplace_back();
        connection.socket = std::move(socket);
        connection.idleSince = std::chrono::steady_clock::now().time_since_epoch().count();
        connection.thread = std::thread([this, &connection] {
            serveConnection(connection);
            std::lock_guard ending(connectionsMutex);
            connection.socket.close();
            connection.phase = Connection::Phase::Ended;
        });
    }
}

SimulatedAppServer::SimulatedAppServer() = default;

SimulatedAppServer::SimulatedAppServer(Limits limits) : limits_(limits) {}

SimulatedAppServer::~SimulatedAppServer() {
    stop();
}

bool SimulatedAppServer::serve(ax::Application& application, platform::InputReceiver& input) {
    stop();
    const auto folder = ax::SocketFolder::make();
    if (!folder)
        return false;
    auto state = std::make_unique<State>();
    state->limits = limits_;
    state->application = &application;
    state->input = &input;
    state->path = *folder + QLatin1Char('/') + QString::number(::getpid());
    state->nonce.resize(qsizetype(ax::WireFormat::nonceSize));
    QRandomGenerator::system()->generate(state->nonce.begin(), state->nonce.end());

    const QByteArray encoded = QFile::encodeName(state->path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (encoded.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    state->listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    state->wake = ::eventfd(0, EFD_CLOEXEC);
    // Named by our pid, a socket already there is a previous process's.
    ::unlink(encoded.constData());
    struct stat status {};
    if (state->listener < 0 || state->wake < 0 ||
        ::bind(state->listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(encoded.constData(), 0600) != 0 || ::listen(state->listener, 64) != 0 ||
        ::lstat(encoded.constData(), &status) != 0) {
        if (state->listener >= 0)
            ::close(state->listener);
        if (state->wake >= 0)
            ::close(state->wake);
        return false;
    }
    state->inode = status.st_ino;
    State* raw = state.get();
    state->acceptor = std::thread([raw] { raw->accept(); });
    state_ = std::move(state);
    return true;
}

bool SimulatedAppServer::ready() const {
    return state_ != nullptr;
}

QString SimulatedAppServer::socketPath() const {
    return state_ ? state_->path : QString();
}

void SimulatedAppServer::stop() {
    if (!state_)
        return;
    const quint64 one = 1;
    [[maybe_unused]] const auto written = ::write(state_->wake, &one, sizeof one);
    state_->stopping.cancel();
    state_->acceptor.join();
    for (State::Connection& connection : state_->connections)
        connection.thread.join();
    // Only our own socket: another server may have taken the name since.
    const QByteArray encoded = QFile::encodeName(state_->path);
    struct stat status {};
    if (::lstat(encoded.constData(), &status) == 0 && status.st_ino == state_->inode)
        ::unlink(encoded.constData());
    ::close(state_->listener);
    ::close(state_->wake);
    state_.reset();
}

} // namespace orvane::sim
