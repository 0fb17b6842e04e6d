#include "platform/InputSynth.h"
#include "platform/MacKeyCodes.h"
#include "platform/ax/Application.h"
#include "platform/fakes/VirtualClock.h"
#include "sim/app/SimulatedAppServer.h"
#include "tests/sim/ChildProcess.h"
#include "tests/sim/RecordingReceiver.h"
#include "tests/sim/RuntimeFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace orvane;
using namespace orvane::platform;
using namespace std::chrono_literals;

namespace {

using Kind = InputSynth::Kind;
using Mouse = InputReceiver::Mouse;
using Event = sim::RecordingReceiver::Event;

constexpr qint32 localPid = 100;
constexpr qint32 nobody = 0x7ffffff0;

// One application in this process and one served over its socket (at this process's pid).
class InputSynthTest : public ::testing::Test {
protected:
    InputSynthTest() {
        local.windows = {QRectF(0, 0, 100, 100)};
        remote.windows = {QRectF(50, 50, 100, 100)};
        remote.frontmost = true;
        synth.addReceiver(localPid, local);
    }
    void SetUp() override { ASSERT_TRUE(server.serve(*app, remote)); }

    sim::RuntimeFolder runtime;
    VirtualClock clock;
    InputSynth synth{clock};
    sim::RecordingReceiver local, remote;
    std::shared_ptr<ax::Application> app = ax::Application::make(::getpid());
    sim::SimulatedAppServer server;
};

TEST_F(InputSynthTest, KeysReachTheirProcessBeforeThePostReturnsAndAreLogged) {
    EXPECT_TRUE(synth.postKey(localPid, MacKeyCodes::escape, 0, true));
    EXPECT_TRUE(synth.postKey(localPid, MacKeyCodes::escape, 0, false));
    clock.advance(40ms);
    EXPECT_TRUE(synth.postKey(::getpid(), MacKeyCodes::z, MacKeyCodes::command, true));
    // Received already: a request made now comes after it.
    EXPECT_EQ(remote.events(), QList<Event>({{"keyDown", 6, 0x100000, {}}}));
    EXPECT_FALSE(synth.postKey(nobody, MacKeyCodes::downArrow, 0, true));

    EXPECT_EQ(local.events(), QList<Event>({{"keyDown", 53, 0, {}}, {"keyUp", 53, 0, {}}}));
    const auto start = clock.now() - 40ms;
    EXPECT_EQ(synth.log(), QList<InputSynth::Entry>({
                               {Kind::KeyDown, 53, 0, {}, localPid, start},
                               {Kind::KeyUp, 53, 0, {}, localPid, start},
                               {Kind::KeyDown, 6, 0x100000, {}, ::getpid(), start + 40ms},
                               {Kind::KeyDown, 125, 0, {}, std::nullopt, start + 40ms},
                           }));
}

TEST_F(InputSynthTest, AMouseEventGoesToTheFrontmostApplicationThatHoldsThePointThenTheOthers) {
    const struct {
        Mouse kind;
        QPointF point;
        bool remoteFrontmost;
        std::optional<qint32> target;
    } cases[] = {
        {Mouse::LeftDown, {60, 60}, true, ::getpid()}, // both hold it: the frontmost
        {Mouse::LeftUp, {60, 60}, false, localPid},    // neither frontmost: the first that holds it
        {Mouse::Moved, {10, 10}, true, localPid},      // only a window behind holds it
        {Mouse::LeftDown, {140, 140}, false, ::getpid()},
        {Mouse::LeftDown, {500, 500}, true, std::nullopt}, // outside every window: dropped
    };
    for (const auto& c : cases) {
        remote.frontmost = c.remoteFrontmost;
        EXPECT_EQ(synth.postMouse(c.kind, c.point), c.target.has_value());
        EXPECT_EQ(synth.log().last().target, c.target) << c.point.x();
        EXPECT_EQ(synth.pointer(), c.point);
    }
    EXPECT_EQ(remote.events(), QList<Event>({{"leftDown", 0, 0, {60, 60}}, {"leftDown", 0, 0, {140, 140}}}));
    EXPECT_EQ(local.events(), QList<Event>({{"leftUp", 0, 0, {60, 60}}, {"moved", 0, 0, {10, 10}}}));
}

TEST_F(InputSynthTest, ThePointerIsOursToReadAndPutBack) {
    // A click as the driver makes it: remember the pointer, press and release, put it back.
    synth.warpPointer({5, 5});
    const auto before = synth.pointer();
    synth.postMouse(Mouse::LeftDown, {60, 60});
    synth.postMouse(Mouse::LeftUp, {60, 60});
    synth.warpPointer(*before);
    EXPECT_EQ(synth.pointer(), QPointF(5, 5));
    EXPECT_EQ(synth.log().size(), 2); // a warp is no event

    synth.setPointerReadable(false);
    EXPECT_EQ(synth.pointer(), std::nullopt);
    synth.setPointerReadable(true);

    // Events that cannot be created are neither posted nor logged.
    synth.setEventsCreated(false);
    EXPECT_FALSE(synth.postMouse(Mouse::LeftDown, {70, 70}));
    EXPECT_FALSE(synth.postKey(localPid, MacKeyCodes::escape, 0, true));
    EXPECT_EQ(synth.log().size(), 2);
    EXPECT_EQ(synth.pointer(), QPointF(5, 5));
    EXPECT_EQ(remote.events().size(), 2);
}

// The body of a child process that listens at its socket and never answers, as a stopped
// application does.
std::function<void(int)> silentChild(const sim::RuntimeFolder& runtime) {
    return [&runtime](int ready) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un address = runtime.addressOf(::getpid());
        const bool listening =
            ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && ::listen(fd, 64) == 0;
        const char answer = listening ? '1' : '0';
        [[maybe_unused]] const auto written = ::write(ready, &answer, 1);
        for (;;)
            ::pause();
    };
}

TEST_F(InputSynthTest, APostHasOneBoundWhateverTheApplicationsThatDoNotAnswer) {
    // Sockets that dead processes left.
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(runtime.leaveSocket(0x7ffff000 + i));
    remote.frontmost = false;
    std::vector<std::unique_ptr<sim::ChildProcess>> silent;
    for (const size_t count : {0, 1, 2, 10}) {
        while (silent.size() < count) {
            silent.push_back(std::make_unique<sim::ChildProcess>(silentChild(runtime)));
            ASSERT_EQ(silent.back()->ready(), '1');
        }
        // Held by the application served here only, and by none.
        const std::pair<QPointF, std::optional<qint32>> posts[] = {{{140, 140}, ::getpid()}, {{500, 500}, {}}};
        for (const auto& [point, target] : posts) {
            const auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(synth.postMouse(Mouse::LeftDown, point), target.has_value()) << count;
            // Far from the second each one that does not answer used to cost, busy machine or not.
            EXPECT_LT(std::chrono::steady_clock::now() - start, 3s) << count;
            EXPECT_EQ(synth.log().last().target, target) << count;
        }
    }
    EXPECT_EQ(remote.events(), QList<Event>(4, {"leftDown", 0, 0, {140, 140}}));
}

} // namespace
