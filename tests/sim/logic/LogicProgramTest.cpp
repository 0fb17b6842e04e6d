// The simulated Logic program run as the edition meets it: a child process serving its tree and
// input over its socket, read and driven from here, writing its state, ended by SIGTERM.

#include "platform/AppPaths.h"
#include "platform/Bundle.h"
#include "platform/InputSynth.h"
#include "platform/LinuxWorkspace.h"
#include "platform/MacKeyCodes.h"
#include "platform/ax/Accessibility.h"
#include "tests/platform/WaitFor.h"
#include "tests/sim/RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <thread>

using namespace orvane;
using namespace orvane::platform;
using namespace orvane::platform::ax;
using namespace std::chrono_literals;

namespace {

TEST(LogicProgramTest, ServesItsTreeTakesInputWritesItsStateAndQuitsOnSigterm) {
    sim::RuntimeFolder runtime;
    QTemporaryDir home;
    const QString state = home.filePath("state.json");
    QProcess logic;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    logic.setProcessEnvironment(environment);
    logic.start(QStringLiteral(ORVANE_SIM_LOGIC_BUNDLE "/Contents/MacOS/Logic Pro"),
                {"--language", "fr", "--state-file", state});
    ASSERT_TRUE(logic.waitForStarted(5000));
    const auto pid = qint32(logic.processId());
    ASSERT_TRUE(logic.waitForReadyRead(10000));
    EXPECT_EQ(logic.readLine().trimmed(), QByteArray("logic ready ") + QByteArray::number(pid));

    AppPaths paths;
    paths.systemRoot = home.filePath("root");
    paths.home = home.path();
    LinuxWorkspace workspace(paths);
    std::shared_ptr<RunningApplication> running;
    ASSERT_TRUE(waitFor([&] {
        for (const auto& application : workspace.runningApplications("com.apple.logic10"))
            if (application->processIdentifier() == pid)
                running = application;
        return running != nullptr;
    }));
    EXPECT_EQ(running->localizedName(), "Logic Pro");
    const auto bundle = Bundle::read(running->bundlePath());
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->string("CFBundleShortVersionString"), "11.1");
    EXPECT_EQ(bundle->string("CFBundleVersion"), "6140");

    Accessibility ax;
    const Element application = ax.createApplication(pid);
    std::optional<Value> window;
    ASSERT_EQ(ax.copyAttributeValue(application, "AXMainWindow", window), Error::Success);
    std::optional<Value> title;
    ASSERT_EQ(ax.copyAttributeValue(*window->asElement(), "AXTitle", title), Error::Success);
    EXPECT_EQ(title, Value("Démo - Pistes"));

    const auto selected = [&] {
        QFile file(state);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        return QJsonDocument::fromJson(file.readAll()).object().value("selected").toInt(-1);
    };
    EXPECT_EQ(selected(), 1);
    InputSynth synth;
    EXPECT_TRUE(synth.postKey(pid, MacKeyCodes::downArrow, 0, true));
    EXPECT_TRUE(synth.postKey(pid, MacKeyCodes::downArrow, 0, false));
    for (int wait = 0; wait < 100 && selected() != 2; ++wait)
        std::this_thread::sleep_for(50ms);
    EXPECT_EQ(selected(), 2);

    const auto sockets = [&] { return QDir(runtime.sockets()).entryList(QDir::System | QDir::Files); };
    EXPECT_EQ(sockets().size(), 1);
    ::kill(pid, SIGTERM);
    ASSERT_TRUE(logic.waitForFinished(10000));
    EXPECT_EQ(logic.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(logic.exitCode(), 0);
    EXPECT_TRUE(sockets().isEmpty());
}

TEST(LogicProgramTest, ABadProjectEndsItWithAClearMessageAndCode2) {
    QTemporaryDir folder;
    QFile file(folder.filePath("bad.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"tracks": [{"number": "un"}]})");
    file.close();
    QProcess logic;
    logic.start(QStringLiteral(ORVANE_SIM_LOGIC_BUNDLE "/Contents/MacOS/Logic Pro"), {"--project", file.fileName()});
    ASSERT_TRUE(logic.waitForFinished(10000));
    EXPECT_EQ(logic.exitCode(), 2);
    EXPECT_TRUE(logic.readAllStandardError().contains("tracks[0].number: expected a whole number"));
}

} // namespace
