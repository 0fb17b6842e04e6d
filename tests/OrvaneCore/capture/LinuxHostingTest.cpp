/*
 * Drives the hosting service program through AUHost and, in the last test, frame by frame over a
 * socket. The fixture writes a component bundle and a behaviour file into a temporary folder and
 * names both in environment variables before a test makes its first host call. A view is reached
 * in a fixed order: make a watcher, instantiate the unit under it, ask for the view under the same
 * watcher, then stop it. Failures come back as exceptions, which the tests turn into values to
 * look at their kind. The crash and hang tests also follow the service's process id.
 */
#include "OrvaneCore/capture/AUHost.h"
#include "OrvaneCore/capture/AUHostingServiceMonitor.h"
#include "OrvaneCore/capture/ScreenCapture.h"
#include "platform/AppPaths.h"
#include "platform/AudioUnitHostingFrames.h"
#include "platform/ComponentBundles.h"
#include "platform/LinuxAudioUnitHosting.h"
#include "platform/LinuxProcessTable.h"
#include "platform/SystemClock.h"
#include "platform/fakes/BundleFixture.h"
#include "tests/OrvaneCore/capture/FailureOf.h"

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace orvane {
namespace {

using Description = platform::AudioUnitHosting::Description;
using Failure = AUHost::Failure;
using testing::failureOf;

// Packs four characters with the first in the highest byte: "aufx" gives 0x61756678. The step
// through quint8 keeps a negative char from spreading its sign into the higher bytes. The text
// must have at least four characters.
constexpr quint32 fourCC(const char* code) {
    return quint32(quint8(code[0])) << 24 | quint32(quint8(code[1])) << 16 | quint32(quint8(code[2])) << 8 |
           quint8(code[3]);
}
Description effect(const char* subtype) {
    return {fourCC("aufx"), fourCC(subtype), fourCC("Demo"), 0, 0};
}

// Our hosting service on a demo system root whose components behave as the file says.
class LinuxHostingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        platform::AppPaths paths;
        paths.systemRoot = folder.filePath(QStringLiteral("root"));
        QVariantList components;
        // The subtypes echo and vrbs have no entry in the behaviour file below, so they show what
        // a unit does by default; the others each break or change one thing.
        for (const char* subtype : {"echo", "vrbs", "boom", "hang", "nogu", "dark", "vwcr"})
            components.append(QVariantMap{{"type", "aufx"},
                                          {"subtype", subtype},
                                          {"manufacturer", "Demo"},
                                          {"name", QStringLiteral("Demo: Unit %1").arg(QLatin1String(subtype))}});
        ASSERT_TRUE(platform::BundleFixture::write(platform::ComponentBundles::systemFolder(paths) +
                                                       QStringLiteral("/Demo.component"),
                                                   {{"CFBundleName", "Demo"}, {"AudioComponents", components}}));
        QFile behaviours(folder.filePath(QStringLiteral("behaviours.json")));
        ASSERT_TRUE(behaviours.open(QIODevice::WriteOnly));
        behaviours.write(R"({
            "aufx/boom/Demo": {"instantiate": "crash"},
            "aufx/hang/Demo": {"instantiate": "hang"},
            "aufx/nogu/Demo": {"view": "none"},
            "aufx/dark/Demo": {"view": "blank", "refusedFormats": [{"rate": 44100}]},
            "aufx/vwcr/Demo": {"view": "crash"}
        })");
        // Closing writes out what is still buffered, so the service finds the whole text.
        behaviours.close();
        previousRoot = qgetenv("ORVANE_SYSTEM_ROOT");
        qputenv("ORVANE_SYSTEM_ROOT", paths.systemRoot.toLocal8Bit());
        qputenv("ORVANE_HOSTING_BEHAVIOUR", behaviours.fileName().toLocal8Bit());
    }
    void TearDown() override {
        qputenv("ORVANE_SYSTEM_ROOT", previousRoot);
        qunsetenv("ORVANE_HOSTING_BEHAVIOUR");
    }

    // Takes one unit from instantiation to its picture under a watcher of its own, with 20 s for
    // each of the two steps.
    AUHost::View viewOf(const Description& description) {
        const auto watcher = host.makeWatcher();
        const auto unit = host.instantiateOutOfProcess(description, *watcher, 20);
        auto view = host.requestView(unit, *watcher, 20);
        watcher->stop();
        return view;
    }

    QTemporaryDir folder;
    QByteArray previousRoot;
    platform::LinuxAudioUnitHosting hosting{QStringLiteral(ORVANE_HOSTING_SERVICE)};
    platform::SystemClock clock;
    AUHost host{hosting, clock};
};

TEST_F(LinuxHostingTest, ProbeViewsAndRendering) {
    EXPECT_TRUE(host.probeHostingService(20));
    const AUHost::View first = viewOf(effect("echo"));
    const AUHost::View again = viewOf(effect("echo"));
    const AUHost::View other = viewOf(effect("vrbs"));
    // The drawing depends on the component and not on the run: the same subtype gives equal pixels
    // from two separate units, another subtype gives different ones.
    EXPECT_EQ(first.picture, again.picture);
    EXPECT_NE(first.picture, other.picture);
    EXPECT_EQ(first.preferredSize, first.picture.size());
    EXPECT_GE(first.picture.width(), 400);
    EXPECT_LE(first.picture.width(), 1200);
    EXPECT_GE(first.picture.height(), 250);
    EXPECT_LE(first.picture.height(), 700);
    EXPECT_FALSE(ScreenCapture::isBlank(first.picture));
    EXPECT_TRUE(ScreenCapture::isBlank(viewOf(effect("dark")).picture));

    const auto watcher = host.makeWatcher();
    const auto dark = host.instantiateOutOfProcess(effect("dark"), *watcher, 20);
    // The behaviour file makes this unit refuse 44100 Hz, so the preparation goes on to 48000 Hz
    // and names the format it ended with.
    EXPECT_EQ(host.prepareRendering(dark, QStringLiteral("Dark"), 20),
              AUHost::Preparation(QStringLiteral("48000 Hz, 2→2 can.")));
    // This unit does instantiate; the failure comes from the view request, hence noView and not
    // instantiation.
    EXPECT_EQ(failureOf([&] {
                  host.requestView(host.instantiateOutOfProcess(effect("nogu"), *watcher, 20), *watcher, 20);
              })->kind(),
              Failure::Case::noView);
    // No component of the subtype none is in the bundle, so it already fails at the first step.
    EXPECT_EQ(failureOf([&] { host.instantiateOutOfProcess(effect("none"), *watcher, 20); })->kind(),
              Failure::Case::instantiation);
    watcher->stop();
}

TEST_F(LinuxHostingTest, ACrashInterruptsAtOnceAndTheNextCallGetsANewService) {
    ASSERT_TRUE(host.probeHostingService(20));
    const auto first = hosting.servicePid();
    ASSERT_TRUE(first);
    // The first unit crashes while it is instantiated, the second only when its view is asked for.
    // Both must end as an interruption, whichever call was waiting.
    for (const char* subtype : {"boom", "vwcr"}) {
        const auto watcher = host.makeWatcher();
        const auto started = std::chrono::steady_clock::now();
        const auto failure = failureOf([&] {
            const auto unit = host.instantiateOutOfProcess(effect(subtype), *watcher, 60);
            host.requestView(unit, *watcher, 60);
        });
        ASSERT_TRUE(failure) << subtype;
        EXPECT_EQ(failure->kind(), Failure::Case::interrupted) << subtype;
        // Half of the 60 s limit given above: a crash noticed only through the time-out would fail
        // here.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
        EXPECT_TRUE(watcher->isInvalidated());
        watcher->stop();
    }
    // The crash of the last row took its service down, so this probe has to be answered by a new
    // process with another id.
    ASSERT_TRUE(host.probeHostingService(20));
    EXPECT_NE(hosting.servicePid(), first);
}

TEST_F(LinuxHostingTest, AHungServiceTimesOutAndTheKillPassEndsIt) {
    const auto watcher = host.makeWatcher();
    const auto failure = failureOf([&] { host.instantiateOutOfProcess(effect("hang"), *watcher, 0.5); });
    ASSERT_TRUE(failure);
    // The limit of 0.5 s stands in the text as whole seconds, here 0.
    EXPECT_EQ(failure->text(), QStringLiteral("délai dépassé (instanciation, 0 s)"));
    // A time-out does not end the process: the hung service still has its id and is left for the
    // kill pass below.
    const auto pid = hosting.servicePid();
    ASSERT_TRUE(pid);

    platform::LinuxProcessTable table;
    AUHostingServiceMonitor monitor(table);
    const auto services = monitor.services();
    // The monitor may list services that other programs run, so ours is looked up by its process
    // id.
    const auto ours = std::find_if(services.begin(), services.end(), [&](const auto& s) { return s.pid == *pid; });
    ASSERT_NE(ours, services.end());
    EXPECT_EQ(ours->ownedByApp, true);
    EXPECT_TRUE(ours->footprint && *ours->footprint > 0);

    EXPECT_TRUE(monitor.terminateAppOwned({}).killed.contains(qint32(*pid)));
    // The end of the process reaches the watcher from outside this thread, so the test polls for
    // it, 500 times 10 ms or about 5 s at most.
    for (int i = 0; i < 500 && !watcher->isInvalidated(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(watcher->isInvalidated());
    watcher->stop();
}

// The service on our end of a socket pair, spoken to frame by frame.
TEST_F(LinuxHostingTest, TheServiceAnswersBadRequestsAndGoesOn) {
    int fds[2];
    // Both ends close on exec, so the child keeps just the copy made for it as descriptor 3. Were
    // it to inherit our end too, closing that end below would not give the service an end of
    // stream.
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    // The argument list takes pointers to non-const characters, hence arrays instead of literals.
    char program[] = ORVANE_HOSTING_SERVICE;
    char option[] = "--fd";
    char number[] = "3";
    char* argv[] = {program, option, number, nullptr};
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, program, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    const int fd = fds[0];

    // Writes a frame by hand: four length bytes, highest first, then the payload. A length of 8
    // goes out as 0, 0, 0, 8. This way content that is not JSON can be sent in a proper frame.
    const auto send = [&](const QByteArray& payload, quint32 length) {
        const char header[4] = {char(length >> 24), char(length >> 16), char(length >> 8), char(length)};
        ASSERT_EQ(::write(fd, header, 4), 4);
        ASSERT_EQ(::write(fd, payload.constData(), size_t(payload.size())), payload.size());
    };
    const auto reply = [&] {
        QJsonObject answer;
        EXPECT_EQ(
            platform::AudioUnitHostingFrames::read(fd, platform::AudioUnitHostingFrames::replyLimit, false, answer),
            platform::AudioUnitHostingFrames::Read::frame);
        return answer;
    };
    send("not json", 8);
    EXPECT_EQ(reply().value(QStringLiteral("failure")).toString(), QStringLiteral("requête invalide"));
    // One byte over the limit. The answer carries the id -1 instead of a request's own, and the
    // matching ids of the later replies show that the refused bytes were not taken for further
    // frames.
    const QByteArray huge(int(platform::AudioUnitHostingFrames::requestLimit) + 1, 'x');
    send(huge, quint32(huge.size()));
    EXPECT_EQ(reply().value(QStringLiteral("id")).toInt(), -1);
    // No unit 99 was made on this service, yet the reply still carries the request's id.
    platform::AudioUnitHostingFrames::write(fd, {{"id", 7}, {"op", "setFormat"}, {"unit", 99}});
    EXPECT_EQ(reply(), QJsonObject({{"id", 7}, {"failure", QStringLiteral("requête invalide")}}));
    // The type is a text instead of a number, and subtype and manufacturer are absent.
    platform::AudioUnitHostingFrames::write(fd, {{"id", 8}, {"op", "instantiate"}, {"type", "aufx"}});
    EXPECT_EQ(reply().value(QStringLiteral("failure")).toString(), QStringLiteral("requête invalide"));
    platform::AudioUnitHostingFrames::write(fd, {{"id", 9},
                                                 {"op", "instantiate"},
                                                 {"type", qint64(fourCC("aufx"))},
                                                 {"subtype", qint64(fourCC("dely"))},
                                                 {"manufacturer", qint64(fourCC("appl"))}});
    EXPECT_TRUE(reply().value(QStringLiteral("unit")).isDouble());

    // Closing our end ends the service.
    ::close(fd);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The service has to leave by itself and not through a signal; the wait above also reaps the
    // child.
    EXPECT_TRUE(WIFEXITED(status));
}

} // namespace
} // namespace orvane
