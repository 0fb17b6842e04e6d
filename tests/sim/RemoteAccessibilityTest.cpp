// What only the remote backend meets: servers that stop, restart or die, sockets that must not
// be believed, peers that send what does not decode, and crowds of clients.

#include "platform/ax/Accessibility.h"
#include "platform/ax/Application.h"
#include "platform/ax/FrameSocket.h"
#include "platform/ax/Node.h"
#include "platform/ax/SocketFolder.h"
#include "platform/ax/WireReply.h"
#include "platform/ax/WireRequest.h"
#include "sim/app/SimulatedAppServer.h"
#include "tests/sim/ChildProcess.h"
#include "tests/sim/RecordingReceiver.h"
#include "tests/sim/RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

#include <csignal>
#include <future>
#include <latch>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace orvane;
using namespace orvane::platform::ax;
using namespace std::chrono_literals;

namespace {

// The attribute the tests read. Its value tells which application answered: one served by this
// process or one served by a child.
const QString title = QStringLiteral("AXTitle");

// Made for this process's own pid, so the socket it is served at is the one socketOf(::getpid())
// names. It can be reached once a server serves it, which the tests do themselves.
std::shared_ptr<Application> scriptedApplication() {
    auto app = Application::make(::getpid());
    app->root()->set(title, "Logic Pro");
    return app;
}

// An absolute time, worked out at the call: soon() passed to a send and again to the receive after
// it gives each its own two seconds.
FrameSocket::Deadline soon() {
    return std::chrono::steady_clock::now() + 2s;
}

// For steps that wait on the server or on a loaded machine. The wait ends as soon as the awaited
// thing happens, so the length costs time only in a failing run.
FrameSocket::Deadline generously() {
    return std::chrono::steady_clock::now() + 30s;
}

// The body of a child process that serves an application titled `name`, after `limit` (run in
// the child once it serves).
std::function<void(int)> servingChild(const char* name, std::function<void()> limit = {}) {
    // The pointer is captured, not the text: `name` must outlive the returned body, as a string
    // literal does.
    return [name, limit](int ready) {
        // All of this is built after the fork: ::getpid() is then the child's, and a thread
        // started here belongs to the child, where one started before the fork would not have been
        // copied.
        auto own = Application::make(::getpid());
        own->root()->set(title, name);
        sim::RecordingReceiver childInput;
        sim::SimulatedAppServer childServer;
        const bool serving = childServer.serve(*own, childInput);
        if (limit)
            limit();
        // Written after `limit` has returned, so a parent that reads the byte knows the limit's
        // work is over. A server that could not serve gives '0', which the tests refuse.
        const char answer = serving ? '1' : '0';
        [[maybe_unused]] const auto written = ::write(ready, &answer, 1);
        // Staying here keeps the application, the receiver and the server on this stack alive
        // until the parent kills the child.
        for (;;)
            ::pause();
    };
}

// The processor time the process `pid` has used, all its threads together.
std::chrono::milliseconds processorTimeOf(pid_t pid) {
    // Zero when the process is gone or its file cannot be read.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    // The fields after the name, which may hold spaces: state is the 3rd, utime the 14th.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // The list starts at the 3rd field, so field n is at index n - 3: utime, the 14th, at 11 and
    // stime, the 15th, at 12.
    const qint64 ticks = fields.value(11).toLongLong() + fields.value(12).toLongLong();
    // Multiplied before the division to lose nothing to integers: at 100 ticks a second, 7 ticks
    // are 7000 / 100 = 70 ms.
    return std::chrono::milliseconds(ticks * 1000 / ::sysconf(_SC_CLK_TCK));
}

// The kernel keeps one folder here for each live thread, the calling one included.
qsizetype threadsOfThisProcess() {
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

// The order of the members matters, as they go in reverse: the server ends first, while the
// application and the receiver it was given still exist, and the runtime folder that holds the
// sockets goes last. No test finds the server running: each one starts what it needs.
class RemoteAccessibilityTest : public ::testing::Test {
protected:
    // Checks the error itself, so a caller interested in the outcome alone drops the value. A
    // mismatch is recorded and the test goes on.
    std::optional<Value> read(const Element& element, Error expected) {
        std::optional<Value> value;
        EXPECT_EQ(ax.copyAttributeValue(element, title, value), expected);
        return value;
    }
    // A name and nothing more: whether a socket is there is not looked at, so it also serves for
    // pids that have ended or never served.
    QString socketOf(qint32 pid) const { return runtime.sockets() + '/' + QString::number(pid); }

    sim::RuntimeFolder runtime;
    Accessibility ax;
    std::shared_ptr<Application> app = scriptedApplication();
    sim::RecordingReceiver input;
    sim::SimulatedAppServer server;
};

// The pid, the socket's name and the application object are the same before and after, so only the
// server's run can tell the two elements apart.
TEST_F(RemoteAccessibilityTest, ARestartedApplicationIsAnotherRunWhoseElementsEqualNoneOfTheOld) {
    ASSERT_TRUE(server.serve(*app, input));
    const Element before = ax.createApplication(::getpid());
    EXPECT_EQ(read(before, Error::Success), Value("Logic Pro"));

    server.stop();
    EXPECT_FALSE(QFile::exists(socketOf(::getpid())));
    read(before, Error::CannotComplete);
    // Making an element succeeds with no server there; the absence shows at the read. A new
    // element also rules out that the failure above came from a connection `before` still held.
    read(ax.createApplication(::getpid()), Error::CannotComplete);

    ASSERT_TRUE(server.serve(*app, input));
    const Element after = ax.createApplication(::getpid());
    EXPECT_EQ(read(after, Error::Success), Value("Logic Pro"));
    EXPECT_NE(after, before);
    // Read after `after` has succeeded, so the failure cannot be put down to a server that is not
    // up yet.
    read(before, Error::CannotComplete);
}

TEST_F(RemoteAccessibilityTest, AKilledServerAnswersCannotCompleteAndItsStaleSocketIsReplaced) {
    sim::ChildProcess child(servingChild("Enfant"));
    ASSERT_EQ(child.ready(), '1');
    // Kept aside, since kill() sets the child's own pid to -1 and the socket left behind is still
    // looked up by it.
    const qint32 pid = child.pid();
    const Element element = ax.createApplication(pid);
    EXPECT_EQ(read(element, Error::Success), Value("Enfant"));

    child.kill();
    EXPECT_TRUE(QFile::exists(socketOf(pid)));
    read(element, Error::CannotComplete);
    read(ax.createApplication(pid), Error::CannotComplete);

    // A server whose pid finds such a socket takes the name over.
    ASSERT_TRUE(runtime.leaveSocket(::getpid()));
    ASSERT_TRUE(server.serve(*app, input));
    EXPECT_EQ(read(ax.createApplication(::getpid()), Error::Success), Value("Logic Pro"));
}

TEST_F(RemoteAccessibilityTest, AnElementIsMadeWithoutAWordToItsServerAndAnswersOnceTheServerResumes) {
    sim::ChildProcess child(servingChild("Enfant"));
    ASSERT_EQ(child.ready(), '1');
    int status = 0;
    ASSERT_EQ(::kill(child.pid(), SIGSTOP), 0);
    // The signal is merely sent by kill(). Waiting with WUNTRACED returns once the child has
    // really stopped; without it the child might still answer the requests below.
    ASSERT_EQ(::waitpid(child.pid(), &status, WUNTRACED), child.pid());

    const auto start = std::chrono::steady_clock::now();
    const Element element = ax.createApplication(child.pid());
    // Well under the default messaging time-out, which nothing waited for.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    // Bounded by the time-out set after it was made.
    ax.setMessagingTimeout(element, 0.2f);
    read(element, Error::CannotComplete);

    // Resumed after the time-out: the first request after it is answered.
    ASSERT_EQ(::kill(child.pid(), SIGCONT), 0);
    // The 0.2 s set above would otherwise still hold for this element, both here and in the
    // request made from the other thread below, and a slow machine could exceed it.
    ax.setMessagingTimeout(element, 30.0f);
    EXPECT_EQ(read(element, Error::Success), Value("Enfant"));

    // Resumed within the time-out of a request waiting on it.
    ASSERT_EQ(::kill(child.pid(), SIGSTOP), 0);
    ASSERT_EQ(::waitpid(child.pid(), &status, WUNTRACED), child.pid());
    // On a thread of its own, because the request may block until this thread resumes the child.
    // Whether it starts before or after the SIGCONT, the same answer is expected.
    auto waiting = std::async(std::launch::async, [&] {
        std::optional<Value> value;
        const Error error = ax.copyAttributeValue(element, title, value);
        return std::pair(error, value);
    });
    ASSERT_EQ(::kill(child.pid(), SIGCONT), 0);
    EXPECT_EQ(waiting.get(), std::pair(Error::Success, std::optional(Value("Enfant"))));
}

TEST_F(RemoteAccessibilityTest, SocketsThatCannotBeTrustedAreNotUsed) {
    ASSERT_TRUE(server.serve(*app, input));
    const QString ours = socketOf(::getpid());

    // Found at the name of another pid, the socket's peer is not that process.
    const qint32 other = 1;
    // Renaming moves the name alone: the socket behind it is still listened to by this process, so
    // a client asking for pid 1 connects and finds a peer with another pid.
    ASSERT_TRUE(QFile::rename(ours, socketOf(other)));
    read(ax.createApplication(other), Error::CannotComplete);
    ASSERT_TRUE(QFile::rename(socketOf(other), ours));
    read(ax.createApplication(::getpid()), Error::Success);

    // A folder open to others, or another user's, is used by neither side.
    const QByteArray folder = QFile::encodeName(runtime.sockets());
    // Others may now read and enter the folder, though still not write to it. That is enough for
    // the client to refuse it and for a second server to decline to serve there.
    ASSERT_EQ(::chmod(folder.constData(), 0755), 0);
    read(ax.createApplication(::getpid()), Error::CannotComplete);
    sim::SimulatedAppServer second;
    EXPECT_FALSE(second.serve(*app, input));
    ASSERT_EQ(::chmod(folder.constData(), 0700), 0);
    // Giving a folder to another user takes root's rights, so this part is skipped for an ordinary
    // user. The owner is put back at its end, as the checks that follow need the folder accepted
    // again.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(folder.constData(), 65534, 65534), 0);
        read(ax.createApplication(::getpid()), Error::CannotComplete);
        EXPECT_EQ(SocketFolder::servedPids(), QList<qint32>());
        ASSERT_EQ(::chown(folder.constData(), 0, 0), 0);
    }
    EXPECT_EQ(SocketFolder::servedPids(), QList<qint32>({::getpid()}));
    read(ax.createApplication(::getpid()), Error::Success);
}

TEST_F(RemoteAccessibilityTest, AConnectionIsReportedOnlyOnceMadeAndAFullQueueIsWaitedOutUntilTheDeadline) {
    // No server runs in this test to make the folder, and bind() needs it to exist.
    ASSERT_TRUE(SocketFolder::make());
    const QString path = socketOf(::getpid());
    const sockaddr_un address = runtime.addressOf(::getpid());
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 64), 0);
    // Clients waiting, none accepted, until the queue is full.
    std::vector<FrameSocket> waiting;
    for (;;) {
        FrameSocket client(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        // EAGAIN is how Linux answers a non-blocking connect to a Unix socket whose listener has a
        // full queue. Filling until then avoids relying on how many clients a backlog of 64 really
        // admits.
        if (::connect(client.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ASSERT_EQ(errno, EAGAIN);
            break;
        }
        waiting.push_back(std::move(client));
        // Ends the loop should the queue never report itself full.
        ASSERT_LT(waiting.size(), 1000u);
    }

    // Never accepted: the time-out, and no connection.
    FrameSocket refused;
    EXPECT_EQ(FrameSocket::connect(path, std::chrono::steady_clock::now() + 300ms, refused),
              FrameSocket::Status::TimedOut);
    EXPECT_FALSE(refused.isOpen());

    // Room made while it waits: connected, to this listener.
    auto connecting = std::async(std::launch::async, [&] {
        FrameSocket socket;
        const auto status = FrameSocket::connect(path, generously(), socket);
        // getpeername() succeeds only on a connected socket, so a Done reported for a connection
        // still under way would give false here.
        sockaddr_un peer{};
        socklen_t size = sizeof peer;
        return std::pair(status,
                         socket.isOpen() && ::getpeername(socket.fd(), reinterpret_cast<sockaddr*>(&peer), &size) == 0);
    });
    // Takes the client that has waited longest, not the one now connecting. That frees one place
    // in the queue, which is what the connect above is waiting for.
    const int accepted = ::accept(listener, nullptr, nullptr);
    EXPECT_EQ(connecting.get(), std::pair(FrameSocket::Status::Done, true));
    ::close(accepted);
    ::close(listener);
    ::unlink(QFile::encodeName(path).constData());
}

TEST_F(RemoteAccessibilityTest, ThreeHundredClientsAtOnceAreAllAnswered) {
    ASSERT_TRUE(server.serve(*app, input));
    constexpr int clients = 300;
    constexpr int reads = 5;
    // Elements and time-outs are set up before the latch, so that the requests themselves, not the
    // preparations, come at the same moment.
    std::latch start(clients);
    std::atomic<int> answered{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back([&] {
            Accessibility own;
            const Element element = own.createApplication(::getpid());
            own.setMessagingTimeout(element, 60.0f);
            start.arrive_and_wait();
            for (int r = 0; r < reads; ++r) {
                std::optional<Value> value;
                // The value is compared as well, so a success that carries a wrong answer is not
                // counted. All must count: 300 clients with 5 reads make 1500.
                if (own.copyAttributeValue(element, title, value) == Error::Success && value == Value("Logic Pro"))
                    ++answered;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(answered, clients * reads);
}

TEST_F(RemoteAccessibilityTest, ACrowdOfIdleClientsNeitherShutsOutARealOneNorHoldsAThreadEach) {
    // Counted before the server starts: the bound below adds to it the connections allowed by
    // default and one thread more, so the server's own threads have to fit in that.
    const qsizetype before = threadsOfThisProcess();
    ASSERT_TRUE(server.serve(*app, input));
    std::vector<FrameSocket> crowd(300);
    for (FrameSocket& client : crowd)
        ASSERT_EQ(FrameSocket::connect(socketOf(::getpid()), generously(), client), FrameSocket::Status::Done);

    // Within its default time-out.
    EXPECT_EQ(read(ax.createApplication(::getpid()), Error::Success), Value("Logic Pro"));
    // The idle ones past the bound were closed for newcomers, and their threads ended.
    const qsizetype bound = before + 1 + sim::SimulatedAppServer::Limits().connections;
    // Threads end some time after their connections close, hence the polling. Running out of time
    // is no failure here; the comparison after the loop decides.
    for (const auto end = generously(); threadsOfThisProcess() > bound && std::chrono::steady_clock::now() < end;)
        std::this_thread::sleep_for(10ms);
    EXPECT_LE(threadsOfThisProcess(), bound);
}

TEST_F(RemoteAccessibilityTest, ARequestOnAConnectionClosedForAnotherIsMadeOnceOnANewOne) {
    sim::SimulatedAppServer narrow(sim::SimulatedAppServer::Limits{.connections = 1});
    // Counted where the action runs: a request carried out twice would show here even though its
    // client saw a single success.
    int presses = 0;
    app->root()->addAction("AXRaise", [&](Node&) {
        ++presses;
        return Error::Success;
    });
    ASSERT_TRUE(narrow.serve(*app, input));
    // Two clients taking turns: each one's connection is closed for the other's, unused.
    Accessibility other;
    const Element elements[] = {ax.createApplication(::getpid()), other.createApplication(::getpid())};
    Accessibility* const sides[] = {&ax, &other};
    // Even turns go to `ax` and odd ones to `other`, three each, so a client coming back finds
    // that the other has used the one connection since.
    for (int turn = 0; turn < 6; ++turn)
        EXPECT_EQ(sides[turn % 2]->performAction(elements[turn % 2], "AXRaise"), Error::Success) << turn;
    EXPECT_EQ(presses, 6);
}

TEST_F(RemoteAccessibilityTest, AConnectionIdlePastItsTimeOutIsClosedAndItsClientMovesOn) {
    sim::SimulatedAppServer brief(sim::SimulatedAppServer::Limits{.idle = 200ms});
    ASSERT_TRUE(brief.serve(*app, input));
    const Element element = ax.createApplication(::getpid());
    EXPECT_EQ(read(element, Error::Success), Value("Logic Pro"));

    // A bare socket, because the close itself is to be seen: an Accessibility connects again and
    // hides it.
    FrameSocket idle;
    ASSERT_EQ(FrameSocket::connect(socketOf(::getpid()), soon(), idle), FrameSocket::Status::Done);
    WireRequest hello;
    hello.operation = quint8(WireFormat::Operation::Hello);
    QByteArray body;
    ASSERT_EQ(idle.send(hello.encode(), soon()), FrameSocket::Status::Done);
    ASSERT_EQ(idle.receive(body, soon()), FrameSocket::Status::Done);
    // The greeting's reply has been read already, so nothing but the close is left to receive.
    // Closed, and not TimedOut, shows that the server ended it.
    EXPECT_EQ(idle.receive(body, generously()), FrameSocket::Status::Closed);
    // Its own connection, idle longer, was closed too.
    EXPECT_EQ(read(element, Error::Success), Value("Logic Pro"));
}

TEST_F(RemoteAccessibilityTest, OutOfDescriptorsTheServerWaitsWithoutSpinningAndServesOnceSomeAreBack) {
    // In a child, so that the limit is its own: room for 30 descriptors more than it holds.
    sim::ChildProcess child(servingChild("Enfant", [] {
        // A connection answered and ended first: the sanitizers check how a thread ends once,
        // and that check takes a descriptor.
        const qsizetype threads = threadsOfThisProcess();
        {
            FrameSocket probe;
            WireRequest hello;
            hello.operation = quint8(WireFormat::Operation::Hello);
            QByteArray body;
            if (FrameSocket::connect(*SocketFolder::socketOf(::getpid()), generously(), probe) !=
                    FrameSocket::Status::Done ||
                probe.send(hello.encode(), generously()) != FrameSocket::Status::Done ||
                probe.receive(body, generously()) != FrameSocket::Status::Done)
                return;
        }
        // The probe's thread ends after its socket has closed. The descriptors are counted once it
        // is gone, so that one about to be given back is not taken for one in use.
        while (threadsOfThisProcess() > threads)
            std::this_thread::sleep_for(1ms);
        const qsizetype open = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System).size();
        rlimit limit{};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        // Only the soft limit is lowered. The kernel holds it against the number of a new
        // descriptor, and those are given out lowest first.
        limit.rlim_cur = rlim_t(open + 30);
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }));
    ASSERT_EQ(child.ready(), '1');
    // More clients than the child has descriptors left, 40 against 30. They connect all the same,
    // since the kernel completes a Unix connection in the listener's queue before it is accepted.
    std::vector<FrameSocket> crowd(40);
    for (FrameSocket& client : crowd)
        ASSERT_EQ(FrameSocket::connect(socketOf(child.pid()), generously(), client), FrameSocket::Status::Done);

    // A client greeting meanwhile waits out its second, and so does the server, without spinning.
    FrameSocket greeting;
    ASSERT_EQ(FrameSocket::connect(socketOf(child.pid()), generously(), greeting), FrameSocket::Status::Done);
    WireRequest hello;
    hello.operation = quint8(WireFormat::Operation::Hello);
    ASSERT_EQ(greeting.send(hello.encode(), soon()), FrameSocket::Status::Done);
    QByteArray body;
    // Measured around a wait of one second: a thread that retried without pause would use close to
    // 1000 ms of processor time, well over the 300 allowed.
    const auto used = processorTimeOf(child.pid());
    EXPECT_EQ(greeting.receive(body, std::chrono::steady_clock::now() + 1s), FrameSocket::Status::TimedOut);
    EXPECT_LT(processorTimeOf(child.pid()) - used, 300ms);

    // Once the others leave, it is answered, and so is a new client.
    crowd.clear();
    // The greeting is not sent again: it has stayed in the socket's buffer since before the wait
    // and is read once the server has a descriptor for this client.
    EXPECT_EQ(greeting.receive(body, generously()), FrameSocket::Status::Done);
    EXPECT_EQ(read(ax.createApplication(child.pid()), Error::Success), Value("Enfant"));
}

TEST_F(RemoteAccessibilityTest, OnlyTheDefinedMouseKindsReachTheApplication) {
    input.windows = {QRectF(0, 0, 100, 100)};
    ASSERT_TRUE(server.serve(*app, input));
    FrameSocket socket;
    ASSERT_EQ(FrameSocket::connect(socketOf(::getpid()), soon(), socket), FrameSocket::Status::Done);
    // Covers each value the byte can hold, all on one connection, so a refused kind must also
    // leave that connection usable for the next.
    for (int kind = 0; kind < 256; ++kind) {
        WireRequest mouse;
        mouse.id = quint64(kind) + 1;
        mouse.operation = quint8(WireFormat::Operation::MouseEvent);
        mouse.mouse = quint8(kind);
        // Inside the window set above, so a refusal can only be due to the kind, not to the point.
        mouse.point = {45, 12};
        QByteArray body;
        ASSERT_EQ(socket.send(mouse.encode(), soon()), FrameSocket::Status::Done);
        ASSERT_EQ(socket.receive(body, soon()), FrameSocket::Status::Done) << kind;
        const auto reply = WireReply::decode(body);
        ASSERT_TRUE(reply);
        // Kinds 1, 2 and 3 are the press, the release and the move listed at the end; 0 and 4 to
        // 255 are refused and must leave no event.
        EXPECT_EQ(reply->error, kind >= 1 && kind <= 3 ? Error::Success : Error::IllegalArgument) << kind;
    }
    EXPECT_EQ(input.events(),
              QList<sim::RecordingReceiver::Event>(
                  {{"leftDown", 0, 0, {45, 12}}, {"leftUp", 0, 0, {45, 12}}, {"moved", 0, 0, {45, 12}}}));
}

TEST_F(RemoteAccessibilityTest, TheServerEndsAConnectionWhoseFrameDoesNotDecodeAndRefusesUnknownOperations) {
    ASSERT_TRUE(server.serve(*app, input));
    const auto connect = [&] {
        FrameSocket socket;
        EXPECT_EQ(FrameSocket::connect(socketOf(::getpid()), soon(), socket), FrameSocket::Status::Done);
        return socket;
    };
    // Puts the length before a body without looking at it, which lets a test send what encode()
    // would not produce. The length is little-endian on any machine: a body of 9 bytes is preceded
    // by 09 00 00 00.
    const auto frame = [](const QByteArray& body) {
        const quint32 length = qToLittleEndian(quint32(body.size()));
        return QByteArray(reinterpret_cast<const char*>(&length), 4) + body;
    };

    FrameSocket socket = connect();
    // Written by hand as an id and then an operation that is not defined. The frame itself is
    // readable, so it gets a reply with its own id instead of a closed connection.
    WireWriter unknown;
    unknown.u64(41);
    unknown.u8(99);
    ASSERT_EQ(socket.send(unknown.frame(), soon()), FrameSocket::Status::Done);
    QByteArray body;
    ASSERT_EQ(socket.receive(body, soon()), FrameSocket::Status::Done);
    const auto refused = WireReply::decode(body);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->id, 41u);
    EXPECT_EQ(refused->error, Error::IllegalArgument);
    // The connection goes on.
    WireRequest hello;
    hello.operation = quint8(WireFormat::Operation::Hello);
    ASSERT_EQ(socket.send(hello.encode(), soon()), FrameSocket::Status::Done);
    ASSERT_EQ(socket.receive(body, soon()), FrameSocket::Status::Done);
    ASSERT_TRUE(WireReply::decode(body) && WireReply::decode(body)->hello);

    // The lengths are given explicitly because the bytes contain zeros, at which a plain C string
    // would end.
    const QByteArray ended[] = {
        frame(QByteArray("\x01\x00\x00\x00\x00\x00\x00\x00\x02", 9)), // an attribute request cut short
        QByteArray("\x01\x00\x00\x01", 4),                            // 16 MiB + 1
        QByteArray("\x00\x00\x00\x00", 4),                            // no request at all
    };
    for (const QByteArray& bytes : ended) {
        // A new connection for each case, since the one before has been closed by the server.
        FrameSocket other = connect();
        ASSERT_EQ(other.send(bytes, soon()), FrameSocket::Status::Done);
        EXPECT_EQ(other.receive(body, soon()), FrameSocket::Status::Closed) << bytes.toHex().constData();
    }
    // The server goes on.
    EXPECT_EQ(read(ax.createApplication(::getpid()), Error::Success), Value("Logic Pro"));
}

TEST_F(RemoteAccessibilityTest, AReplyThatDoesNotDecodeIsAFailureAndEndsTheConnection) {
    // A peer that greets as a server does, then answers garbage, then the right reply.
    ASSERT_TRUE(SocketFolder::make());
    const QByteArray path = QFile::encodeName(socketOf(::getpid()));
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = runtime.addressOf(::getpid());
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 8), 0);
    // Atomic, as the peer's thread adds to it while the test's thread reads it.
    std::atomic<int> connections{0};
    std::thread peer([&] {
        for (int served = 0; served < 2; ++served) {
            FrameSocket socket(::accept(listener, nullptr, nullptr));
            ++connections;
            QByteArray body;
            // Once the client is done, the connection ends when no request comes for a while.
            const auto idle = [] { return std::chrono::steady_clock::now() + 300ms; };
            // The count starts again with each connection: the first request on it is answered as
            // a greeting, the later ones with the title.
            for (int answered = 0; socket.receive(body, idle()) == FrameSocket::Status::Done; ++answered) {
                const auto request = WireRequest::decode(body);
                WireReply reply;
                reply.id = request->id;
                if (answered == 0)
                    reply.hello = WireReply::Hello{WireFormat::protocolVersion, ::getpid(), QByteArray(16, 'n'), 1};
                else
                    reply.value = Value("Logic Pro");
                QByteArray frame = reply.encode();
                // Spoils one reply only, the first after the greeting on the first connection. The
                // second connection is answered properly throughout.
                if (served == 0 && answered == 1)
                    frame = QByteArray("\x02\x00\x00\x00\xff\xff", 6);
                socket.send(frame, soon());
            }
        }
    });

    const Element element = ax.createApplication(::getpid());
    // The fixture's `app` has this same pid, so the element is checked to be a remote one before
    // the peer is read through it.
    ASSERT_NE(element.remote(), nullptr);
    read(element, Error::Failure);
    EXPECT_EQ(read(element, Error::Success), Value("Logic Pro"));
    // Two connections show that the client dropped the first after the bad reply. The count is
    // settled by now: the peer adds to it before answering, and the second answer has been read.
    EXPECT_EQ(connections, 2);
    peer.join();
    ::close(listener);
    ::unlink(path.constData());
}

} // namespace
