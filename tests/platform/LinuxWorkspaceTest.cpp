/*
 * Exercises the workspace with real bundles, processes and sockets: which applications it finds,
 * which it sees running, whom it tells, how it activates an instance and what it can open. The
 * fixture wraps a copy of a system program in a bundle, runs it as a child and ends it in
 * TearDown, so a test that stops early leaves nothing running. For activation the test itself
 * plays the other instance, first reading the request and then frozen. The address test needs no
 * process, just handler lists written to temporary folders.
 */
#include "platform/LinuxWorkspace.h"
#include "platform/fakes/BundleFixture.h"
#include "tests/platform/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using namespace orvane::platform;
using namespace std::chrono_literals;

namespace {

class LinuxWorkspaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        paths.systemRoot = dir.filePath("root");
        paths.home = dir.filePath("home");
    }
    void TearDown() override {
        // Runs after a failed assertion too, and before the temporary folder with the child's
        // executable is removed.
        if (child.state() != QProcess::NotRunning) {
            child.kill();
            child.waitForFinished();
        }
    }

    // A bundle whose executable is a copy of a real program, so /proc shows it inside the bundle.
    QString makeBundle(const QString& path, const QString& identifier, const QString& program) {
        QVariantMap info = BundleFixture::info(identifier, "1.0");
        // The key and the name of the copied file below have to agree, since this is how the
        // bundle's executable is found.
        info.insert("CFBundleExecutable", QFileInfo(program).fileName());
        info.insert("CFBundleName", "Sleeper");
        EXPECT_TRUE(BundleFixture::write(path, info));
        EXPECT_TRUE(QFile::copy(program, path + "/Contents/MacOS/" + QFileInfo(program).fileName()));
        return path;
    }

    QString startSleeper() {
        const QString bundle = makeBundle(dir.filePath("Elsewhere/Sleeper.app"), sleeperIdentifier, "/bin/sleep");
        // Sixty seconds outlast the test's steps; the tests end the process themselves rather than
        // wait for it.
        child.start(bundle + "/Contents/MacOS/sleep", {"60"});
        EXPECT_TRUE(child.waitForStarted());
        return bundle;
    }

    QTemporaryDir dir;
    AppPaths paths;
    QProcess child;
    // One of its own for each test, since tests run side by side and each watches for its sleeper.
    const QString sleeperIdentifier =
        QStringLiteral("org.orvane.test.Sleeper.") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
};

TEST_F(LinuxWorkspaceTest, RegisteredApplicationsAreTheBundlesOfTheApplicationsFolders) {
    const QString system = paths.system("/Applications");
    const QString user = paths.inHome("Applications");
    const QVariantMap daw = BundleFixture::info("com.example.daw");
    ASSERT_TRUE(BundleFixture::write(system + "/DAW.app", daw));
    ASSERT_TRUE(BundleFixture::write(system + "/Utilities/Deep/DAW Copy.app", daw, BundleFixture::Format::binary));
    ASSERT_TRUE(BundleFixture::write(system + "/.hidden/DAW.app", daw));
    ASSERT_TRUE(BundleFixture::write(system + "/Other.app", BundleFixture::info("com.example.other")));
    ASSERT_TRUE(BundleFixture::write(user + "/DAW.app", daw));
    ASSERT_TRUE(BundleFixture::write(dir.filePath("Elsewhere/DAW.app"), daw));

    LinuxWorkspace workspace(paths);
    // The system folder comes before the user's, subfolders are searched at depth, and both
    // property list formats are read. The copy under .hidden, the one outside the applications
    // folders and the bundle with another identifier are left out.
    EXPECT_EQ(workspace.applicationPaths("com.example.daw"),
              (QStringList{system + "/DAW.app", system + "/Utilities/Deep/DAW Copy.app", user + "/DAW.app"}));
    // Identifiers are compared with their case, and an empty one matches nothing.
    EXPECT_EQ(workspace.applicationPaths("com.example.DAW"), QStringList());
    EXPECT_EQ(workspace.applicationPaths(""), QStringList());
}

TEST_F(LinuxWorkspaceTest, ARealProcessInABundleIsSeenRunningThenTerminated) {
    const QString bundle = startSleeper();
    LinuxWorkspace workspace(paths);

    Workspace::Applications found;
    // The assignment inside the condition keeps the listing that ended the wait, so the checks
    // below look at that very result.
    ASSERT_TRUE(waitFor([&] { return !(found = workspace.runningApplications(sleeperIdentifier)).empty(); }));
    ASSERT_EQ(found.size(), 1u);
    const auto application = found.front();
    EXPECT_EQ(application->processIdentifier(), child.processId());
    // Compared in canonical form because /proc gives the resolved path of an executable, and the
    // temporary folder may be reached through a link.
    EXPECT_EQ(application->bundlePath(), QFileInfo(bundle).canonicalFilePath());
    EXPECT_EQ(application->localizedName(), "Sleeper");
    EXPECT_FALSE(application->isTerminated());
    // The same process is the same object from one listing to the next.
    EXPECT_EQ(workspace.runningApplications(sleeperIdentifier).front(), application);
    EXPECT_FALSE(application->activate()); // it has no single-instance socket

    // What the bundle said stays known while the process runs, even once the bundle is deleted.
    ASSERT_TRUE(QDir(bundle).removeRecursively());
    EXPECT_EQ(workspace.runningApplications(sleeperIdentifier).front(), application);

    EXPECT_TRUE(application->terminate());
    // Waiting also reaps the child; until then it would linger in /proc as a zombie after the
    // signal.
    ASSERT_TRUE(child.waitForFinished(testPatienceMs));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit); // ended by SIGTERM
    EXPECT_TRUE(application->isTerminated());
    // With the process gone there is nothing left to signal, so a second request reports failure.
    EXPECT_FALSE(application->terminate());
    EXPECT_TRUE(workspace.runningApplications(sleeperIdentifier).empty());
}

TEST_F(LinuxWorkspaceTest, ListenersHearOfLaunchesAndTerminations) {
    LinuxWorkspace workspace(paths, 50ms);
    QStringList events;
    // Builds one handler for each signal, which notes the given word. The filter on the identifier
    // is needed because other tests may start sleepers of their own at the same time. The word is
    // captured by value, as the handler outlives this call.
    const auto record = [&](const char* what) {
        return [this, &events, what](const std::shared_ptr<RunningApplication>& application) {
            if (application->bundleIdentifier() == sleeperIdentifier)
                events.append(QString::fromLatin1(what));
        };
    };
    QObject::connect(&workspace, &Workspace::applicationLaunched, &workspace, record("launched"));
    QObject::connect(&workspace, &Workspace::applicationTerminated, &workspace, record("terminated"));
    // Watching starts on the workspace's thread: what already runs is taken as known then.
    QCoreApplication::sendPostedEvents(&workspace, QEvent::MetaCall);

    startSleeper();
    ASSERT_TRUE(waitFor([&] { return events.size() == 1; })) << events.join(",").toStdString();
    // Ended only once its launch was heard, so that both events have to come, and in this order.
    child.terminate();
    ASSERT_TRUE(child.waitForFinished(testPatienceMs));
    ASSERT_TRUE(waitFor([&] { return events.size() == 2; }));
    EXPECT_EQ(events, (QStringList{"launched", "terminated"}));
}

TEST_F(LinuxWorkspaceTest, ActivationSendsItsRequestAndGivesUpSoonOnAFrozenInstance) {
    // The process number keeps the socket path apart from that of another run of the tests at the
    // same time.
    const QString identifier = QStringLiteral("org.orvane.test.instance-%1").arg(QCoreApplication::applicationPid());
    const QByteArray socketPath = QFile::encodeName(LinuxRunningApplication::instanceSocketPath(identifier));
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    ::unlink(socketPath.constData());
    // bind() refuses a path that exists, even one left by a dead process, hence the unlink before
    // it.
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The smallest backlog still holds the one connection that activate() makes before accept() is
    // called, and a few more connects will fill it.
    ASSERT_EQ(::listen(listener, 0), 0);
    const qint64 self = QCoreApplication::applicationPid();
    // Stands for the test process itself, so the number and start time belong to something that is
    // really running.
    LinuxRunningApplication application(self, *LinuxRunningApplication::startTimeOf(self), identifier, dir.path(),
                                        "Instance");

    // Returns before anybody has accepted: the connection and the request wait in the kernel until
    // the test picks them up.
    EXPECT_TRUE(application.activate());
    const int accepted = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(accepted, 0);
    char request[16] = {};
    // Nine bytes are the eight letters of "activate" and the newline. The buffer is zeroed and
    // larger, so the comparison as a string finds its end.
    EXPECT_EQ(::recv(accepted, request, sizeof request, 0), 9);
    EXPECT_STREQ(request, "activate\n");
    ::close(accepted);

    // Frozen: it accepts nothing more, so its queue fills up.
    std::vector<int> queued;
    for (int i = 0; i < 64; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        // A non-blocking connect to a full queue fails at once instead of waiting, which is the
        // sign to stop. The limit of 64 merely bounds the loop.
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            break;
        }
        // Kept open until the end of the test so that the queue stays full.
        queued.push_back(fd);
    }
    // A connect to a full queue would wait for good.
    QElapsedTimer elapsed;
    elapsed.start();
    // The same call that succeeded above must now give up by itself and say so, within the time
    // the test is ready to wait.
    EXPECT_FALSE(application.activate());
    EXPECT_LT(elapsed.elapsed(), testPatience.count());

    for (const int fd : queued)
        ::close(fd);
    ::close(listener);
    ::unlink(socketPath.constData());
}

TEST_F(LinuxWorkspaceTest, OpeningAnApplicationNeedsABundleWithAnExecutable) {
    LinuxWorkspace workspace(paths);
    const QString missing = dir.filePath("Missing.app");
    // openApplication() returns the error, or nothing on success. The error carries the path,
    // which its description quotes.
    EXPECT_EQ(workspace.openApplication(missing, true),
              (WorkspaceError{WorkspaceError::Kind::notAnApplication, missing}));

    const QString empty = dir.filePath("Empty.app");
    // Written without the program that makeBundle() copies in: the path is an application but has
    // nothing to run, which is a different error from a path that does not exist.
    ASSERT_TRUE(BundleFixture::write(empty, BundleFixture::info("com.example.empty")));
    EXPECT_EQ(workspace.openApplication(empty, true), (WorkspaceError{WorkspaceError::Kind::noExecutable, empty}));
    EXPECT_EQ(WorkspaceError({WorkspaceError::Kind::noExecutable, empty}).description(),
              QString::fromUtf8("L'application « %1 » ne contient pas d'exécutable.").arg(empty));

    // The program exits at once, so nothing is left running.
    const QString runnable = makeBundle(dir.filePath("True.app"), "com.example.true", "/bin/true");
    EXPECT_EQ(workspace.openApplication(runnable, false), std::nullopt);
}

TEST_F(LinuxWorkspaceTest, AddressesOfASchemeNobodyHandlesAreRefused) {
    // A desktop's lists: a user default, a system default hidden behind it, an association and a
    // cache entry; "gone" names an entry that is not installed.
    const QString config = dir.filePath("config"), user = dir.filePath("user/applications"),
                  system = dir.filePath("system/applications");
    for (const QString& folder : {config, user, system})
        ASSERT_TRUE(QDir().mkpath(folder));
    // An ASSERT in here leaves the lambda, not the test; it still marks the test as failed.
    const auto write = [](const QString& path, const QByteArray& text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    for (const QString& entry : {user + "/known.desktop", system + "/other.desktop", system + "/cached.desktop"})
        write(entry, "[Desktop Entry]\n");
    // An entry in a subfolder is named by its path with dashes for slashes, so kde/nested.desktop
    // answers to kde-nested.desktop in the list below.
    ASSERT_TRUE(QDir().mkpath(system + "/kde"));
    write(system + "/kde/nested.desktop", "[Desktop Entry]\n");
    // For "known" the default list is tried from the left: gone.desktop is not installed, so
    // known.desktop is taken, and the added association with other.desktop comes second to it.
    // "gone" has no other candidate and ends up without a handler. The spaces around the key and
    // the equals sign must not matter.
    write(config + "/mimeapps.list", "[Added Associations]\nx-scheme-handler/known=other.desktop;\n"
                                     "[Default Applications]\n x-scheme-handler/known = gone.desktop;known.desktop\n"
                                     "x-scheme-handler/gone=gone.desktop\n");
    write(system + "/mimeapps.list", "[Default Applications]\nx-scheme-handler/nested=kde-nested.desktop\n");
    write(system + "/mimeinfo.cache", "[MIME Cache]\nx-scheme-handler/cached=cached.desktop;\n");
    // The configuration folder is given first and on its own; the entry folders follow, the user's
    // before the system's, and the system one holds lists as well.
    const SchemeHandlers handlers({config}, {user, system});
    EXPECT_EQ(handlers.handler("known"), "known.desktop");
    // With no folders at all, what is still handled does not depend on any list.
    const SchemeHandlers empty({}, {});

    // An address with the answer expected under the lists above and the one expected without them.
    struct Case {
        const char* url;
        bool handled;
        bool handledWithoutLists;
    };
    // File and web addresses pass either way. KNOWN matches the lower-case entry, as QUrl lowers
    // the scheme, and a relative path has no scheme to look up.
    const Case cases[] = {
        {"file:///tmp/report.txt", true, true},
        {"https://example.org/guide", true, true},
        {"x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility", false, false},
        {"KNOWN:thing", true, false},
        {"cached:thing", true, false},
        {"nested:thing", true, false},
        {"gone:thing", false, false},
        {"relative/path", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const QUrl url(QString::fromLatin1(c.url));
        EXPECT_EQ(LinuxWorkspace::hasHandler(url, handlers), c.handled);
        EXPECT_EQ(LinuxWorkspace::hasHandler(url, empty), c.handledWithoutLists);
    }
}

} // namespace
