#include "platform/LinuxWorkspace.h"
#include "platform/fakes/BundleFixture.h"
#include "tests/platform/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
        if (child.state() != QProcess::NotRunning) {
            child.kill();
            child.waitForFinished();
        }
    }

    // A bundle whose executable is a copy of a real program, so /proc shows it inside the bundle.
    QString makeBundle(const QString& path, const QString& identifier, const QString& program) {
        QVariantMap info = BundleFixture::info(identifier, "1.0");
        info.insert("CFBundleExecutable", QFileInfo(program).fileName());
        info.insert("CFBundleName", "Sleeper");
        EXPECT_TRUE(BundleFixture::write(path, info));
        EXPECT_TRUE(QFile::copy(program, path + "/Contents/MacOS/" + QFileInfo(program).fileName()));
        return path;
    }

    QString startSleeper() {
        const QString bundle = makeBundle(dir.filePath("Elsewhere/Sleeper.app"), sleeperIdentifier, "/bin/sleep");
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
    EXPECT_EQ(workspace.applicationPaths("com.example.daw"),
              (QStringList{system + "/DAW.app", system + "/Utilities/Deep/DAW Copy.app", user + "/DAW.app"}));
    EXPECT_EQ(workspace.applicationPaths("com.example.DAW"), QStringList());
    EXPECT_EQ(workspace.applicationPaths(""), QStringList());
}

TEST_F(LinuxWorkspaceTest, ARealProcessInABundleIsSeenRunningThenTerminated) {
    const QString bundle = startSleeper();
    LinuxWorkspace workspace(paths);

    Workspace::Applications found;
    ASSERT_TRUE(waitFor([&] { return !(found = workspace.runningApplications(sleeperIdentifier)).empty(); }));
    ASSERT_EQ(found.size(), 1u);
    const auto application = found.front();
    EXPECT_EQ(application->processIdentifier(), child.processId());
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
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit); // ended by SIGTERM
    EXPECT_TRUE(application->isTerminated());
    EXPECT_FALSE(application->terminate());
    EXPECT_TRUE(workspace.runningApplications(sleeperIdentifier).empty());
}

TEST_F(LinuxWorkspaceTest, ListenersHearOfLaunchesAndTerminations) {
    LinuxWorkspace workspace(paths, 50ms);
    QStringList events;
    const auto record = [&](const char* what) {
        return [this, &events, what](const std::shared_ptr<RunningApplication>& application) {
            if (application->bundleIdentifier() == sleeperIdentifier)
                events.append(QString::fromLatin1(what));
        };
    };
    QObject::connect(&workspace, &Workspace::applicationLaunched, &workspace, record("launched"));
    QObject::connect(&workspace, &Workspace::applicationTerminated, &workspace, record("terminated"));
    waitFor([] { return false; }, 100ms); // the first poll takes what already runs as known

    startSleeper();
    ASSERT_TRUE(waitFor([&] { return events.size() == 1; })) << events.join(",").toStdString();
    child.terminate();
    ASSERT_TRUE(child.waitForFinished(10000));
    ASSERT_TRUE(waitFor([&] { return events.size() == 2; }));
    EXPECT_EQ(events, (QStringList{"launched", "terminated"}));
}

TEST_F(LinuxWorkspaceTest, OpeningAnApplicationNeedsABundleWithAnExecutable) {
    LinuxWorkspace workspace(paths);
    const QString missing = dir.filePath("Missing.app");
    EXPECT_EQ(workspace.openApplication(missing, true),
              (WorkspaceError{WorkspaceError::Kind::notAnApplication, missing}));

    const QString empty = dir.filePath("Empty.app");
    ASSERT_TRUE(BundleFixture::write(empty, BundleFixture::info("com.example.empty")));
    EXPECT_EQ(workspace.openApplication(empty, true), (WorkspaceError{WorkspaceError::Kind::noExecutable, empty}));
    EXPECT_EQ(WorkspaceError({WorkspaceError::Kind::noExecutable, empty}).description(),
              QString::fromUtf8("L'application « %1 » ne contient pas d'exécutable.").arg(empty));

    const QString runnable = makeBundle(dir.filePath("True.app"), "com.example.true", "/bin/true");
    EXPECT_EQ(workspace.openApplication(runnable, false), std::nullopt);
}

TEST_F(LinuxWorkspaceTest, AddressesOfASchemeNobodyHandlesAreRefused) {
    // A stand-in for xdg-utils' query: only "known" has a default application.
    const QString query = dir.filePath("xdg-mime");
    QFile script(query);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n"
                 "[ \"$1 $2\" = \"query default\" ] || exit 2\n"
                 "[ \"$3\" = \"x-scheme-handler/known\" ] && echo known.desktop\n"
                 "[ \"$3\" = \"x-scheme-handler/broken\" ] && { echo broken.desktop; exit 1; }\n"
                 "exit 0\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString missing = dir.filePath("no-such-program");

    struct Case {
        const char* url;
        bool handled;
        bool handledWithoutQuery;
    };
    const Case cases[] = {
        {"file:///tmp/report.txt", true, true},
        {"https://example.org/guide", true, true},
        {"x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility", false, false},
        {"KNOWN:thing", true, false},
        {"broken:thing", false, false},
        {"relative/path", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const QUrl url(QString::fromLatin1(c.url));
        EXPECT_EQ(LinuxWorkspace::hasHandler(url, query), c.handled);
        EXPECT_EQ(LinuxWorkspace::hasHandler(url, missing), c.handledWithoutQuery);
    }
}

} // namespace
