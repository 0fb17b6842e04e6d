// What only the remote backend meets: servers that stop, restart or die, sockets that must not
// be believed, and peers that send what does not decode.

#include "platform/ax/Accessibility.h"
#include "platform/ax/Application.h"
#include "platform/ax/FrameSocket.h"
#include "platform/ax/Node.h"
#include "platform/ax/SocketFolder.h"
#include "platform/ax/WireReply.h"
#include "platform/ax/WireRequest.h"
#include "sim/app/SimulatedAppServer.h"
#include "tests/sim/RecordingReceiver.h"
#include "tests/sim/RuntimeFolder.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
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

const QString title = QStringLiteral("AXTitle");

std::shared_ptr<Application> scriptedApplication() {
    auto app = Application::make(::getpid());
    app->root()->set(title, "Logic Pro");
    return app;
}

// A socket bound at `path` and left there, as a process that died leaves it.
void leaveSocketAt(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

FrameSocket::Deadline soon() {
    return std::chrono::steady_clock::now() + 2s;
}

class RemoteAccessibilityTest : public ::testing::Test {
protected:
    std::optional<Value> read(const Element& element, Error expected) {
        std::optional<Value> value;
        EXPECT_EQ(ax.copyAttributeValue(element, title, value), expected);
        return value;
    }
    QString socketOf(qint32 pid) const { return runtime.sockets() + '/' + QString::number(pid); }

    sim::RuntimeFolder runtime;
    Accessibility ax;
    std::shared_ptr<Application> app = scriptedApplication();
    sim::RecordingReceiver input;
    sim::SimulatedAppServer server;
};

TEST_F(RemoteAccessibilityTest, ARestartedApplicationIsAnotherRunWhoseElementsEqualNoneOfTheOld) {
    ASSERT_TRUE(server.serve(*app, input));
    const Element before = ax.createApplication(::getpid());
    EXPECT_EQ(read(before, Error::Success), Value("Logic Pro"));

    server.stop();
    EXPECT_FALSE(QFile::exists(socketOf(::getpid())));
    read(before, Error::CannotComplete);
    EXPECT_EQ(ax.createApplication(::getpid()).remote(), nullptr);

    ASSERT_TRUE(server.serve(*app, input));
    const Element after = ax.createApplication(::getpid());
    EXPECT_EQ(read(after, Error::Success), Value("Logic Pro"));
    EXPECT_NE(after, before);
    read(before, Error::CannotComplete);
}

TEST_F(RemoteAccessibilityTest, AKilledServerAnswersCannotCompleteAndItsStaleSocketIsReplaced) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto own = Application::make(::getpid());
        own->root()->set(title, "Enfant");
        sim::RecordingReceiver childInput;
        sim::SimulatedAppServer childServer;
        const char answer = childServer.serve(*own, childInput) ? '1' : '0';
        [[maybe_unused]] const auto written = ::write(ready[1], &answer, 1);
        for (;;)
            ::pause();
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, '1');
    const Element element = ax.createApplication(child);
    EXPECT_EQ(read(element, Error::Success), Value("Enfant"));

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(QFile::exists(socketOf(child)));
    read(element, Error::CannotComplete);
    read(ax.createApplication(child), Error::CannotComplete);

    // A server whose pid finds such a socket takes the name over.
    leaveSocketAt(socketOf(::getpid()));
    ASSERT_TRUE(server.serve(*app, input));
    EXPECT_EQ(read(ax.createApplication(::getpid()), Error::Success), Value("Logic Pro"));
}

TEST_F(RemoteAccessibilityTest, SocketsThatCannotBeTrustedAreNotUsed) {
    ASSERT_TRUE(server.serve(*app, input));
    const QString ours = socketOf(::getpid());

    // Found at the name of another pid, the socket's peer is not that process.
    const qint32 other = 1;
    ASSERT_TRUE(QFile::rename(ours, socketOf(other)));
    EXPECT_EQ(ax.createApplication(other).remote(), nullptr);
    read(ax.createApplication(other), Error::CannotComplete);
    ASSERT_TRUE(QFile::rename(socketOf(other), ours));
    EXPECT_NE(ax.createApplication(::getpid()).remote(), nullptr);

    // A folder open to others, or another user's, is used by neither side.
    const QByteArray folder = QFile::encodeName(runtime.sockets());
    ASSERT_EQ(::chmod(folder.constData(), 0755), 0);
    EXPECT_EQ(ax.createApplication(::getpid()).remote(), nullptr);
    sim::SimulatedAppServer second;
    EXPECT_FALSE(second.serve(*app, input));
    ASSERT_EQ(::chmod(folder.constData(), 0700), 0);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(folder.constData(), 65534, 65534), 0);
        EXPECT_EQ(ax.createApplication(::getpid()).remote(), nullptr);
        EXPECT_EQ(SocketFolder::servedPids(), QList<qint32>());
        ASSERT_EQ(::chown(folder.constData(), 0, 0), 0);
    }
    EXPECT_EQ(SocketFolder::servedPids(), QList<qint32>({::getpid()}));
    EXPECT_NE(ax.createApplication(::getpid()).remote(), nullptr);
}

TEST_F(RemoteAccessibilityTest, TheServerEndsAConnectionWhoseFrameDoesNotDecodeAndRefusesUnknownOperations) {
    ASSERT_TRUE(server.serve(*app, input));
    const auto connect = [&] {
        FrameSocket socket;
        EXPECT_EQ(FrameSocket::connect(socketOf(::getpid()), soon(), socket), FrameSocket::Status::Done);
        return socket;
    };
    const auto frame = [](const QByteArray& body) {
        const quint32 length = qToLittleEndian(quint32(body.size()));
        return QByteArray(reinterpret_cast<const char*>(&length), 4) + body;
    };

    FrameSocket socket = connect();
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

    const QByteArray ended[] = {
        frame(QByteArray("\x01\x00\x00\x00\x00\x00\x00\x00\x02", 9)), // an attribute request cut short
        QByteArray("\x01\x00\x00\x01", 4),                            // 16 MiB + 1
    };
    for (const QByteArray& bytes : ended) {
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
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 8), 0);
    std::atomic<int> connections{0};
    std::thread peer([&] {
        for (int served = 0; served < 2; ++served) {
            FrameSocket socket(::accept(listener, nullptr, nullptr));
            ++connections;
            QByteArray body;
            // Once the client is done, the connection ends when no request comes for a while.
            const auto idle = [] { return std::chrono::steady_clock::now() + 300ms; };
            for (int answered = 0; socket.receive(body, idle()) == FrameSocket::Status::Done; ++answered) {
                const auto request = WireRequest::decode(body);
                WireReply reply;
                reply.id = request->id;
                if (answered == 0)
                    reply.hello = WireReply::Hello{WireFormat::protocolVersion, ::getpid(), QByteArray(16, 'n'), 1};
                else
                    reply.value = Value("Logic Pro");
                QByteArray frame = reply.encode();
                if (served == 0 && answered == 1)
                    frame = QByteArray("\x02\x00\x00\x00\xff\xff", 6);
                socket.send(frame, soon());
            }
        }
    });

    const Element element = ax.createApplication(::getpid());
    ASSERT_NE(element.remote(), nullptr);
    read(element, Error::Failure);
    EXPECT_EQ(read(element, Error::Success), Value("Logic Pro"));
    EXPECT_EQ(connections, 2);
    peer.join();
    ::close(listener);
    ::unlink(path.constData());
}

} // namespace
