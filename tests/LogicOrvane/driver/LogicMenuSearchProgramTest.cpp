// The plug-in search in a slot menu of the simulated Logic program, run as a child process in
// French and read over its socket: Logic's submenus fill only once pressed, in real time.

#include "LogicOrvane/driver/LogicProDriver.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/LinuxWorkspace.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "platform/fakes/ManualMainQueue.h"
#include "platform/fakes/ScriptedPrompter.h"
#include "platform/fakes/VirtualClock.h"
#include "tests/platform/WaitFor.h"
#include "tests/sim/RuntimeFolder.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <signal.h>

using namespace orvane;
using namespace orvane::logic;
using namespace orvane::platform;

namespace {

// The first element below `root`, breadth-first, of that role and description.
std::optional<AXNode> findElement(const AXNode& root, const QString& role, const QString& description) {
    QList<AXNode> pending{root};
    while (!pending.isEmpty()) {
        const AXNode node = pending.takeFirst();
        if (node.role() == role && node.stringAttribute("AXDescription") == description)
            return node;
        pending.append(node.children());
    }
    return std::nullopt;
}

TEST(LogicMenuSearchProgram, FindsChannelEQInTheFrenchSlotMenu) {
    sim::RuntimeFolder runtime;
    QTemporaryDir home;
    QProcess logic;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ORVANE_SYSTEM_ROOT", home.filePath("root"));
    logic.setProcessEnvironment(environment);
    logic.start(QStringLiteral(ORVANE_SIM_LOGIC_BUNDLE "/Contents/MacOS/Logic Pro"), {"--language", "fr"});
    ASSERT_TRUE(logic.waitForStarted(5000));
    const auto pid = qint32(logic.processId());
    ASSERT_TRUE(logic.waitForReadyRead(20000));

    AppPaths paths;
    paths.home = home.path();
    paths.systemRoot = home.filePath("root");
    LinuxWorkspace workspace(paths);
    FakeUserDefaults defaults;
    // The driver waits in real time for the program; nothing here runs on the main queue.
    VirtualClock queueClock;
    ManualMainQueue queue(queueClock);
    ScriptedPrompter prompter;
    QStringList journal;
    LogicProDriver driver(pid, [&](LogLevel level, const QString& text) { journal << level.rawValue() + ": " + text; },
                          {defaults, queue, Clock::shared(), workspace, paths, prompter});

    const auto window = driver.projectWindow();
    ASSERT_TRUE(window);
    const auto emptySlot = findElement(*window, "AXButton", "module audio");
    ASSERT_TRUE(emptySlot);
    EXPECT_EQ(emptySlot->perform("AXPress"), ax::Error::Success);
    std::optional<AXNode> menu;
    ASSERT_TRUE(waitFor([&] { return (menu = driver.openMenu()).has_value(); }));

    QStringList rootTitles;
    for (const AXNode& item : LogicProDriver::menuItems(*menu))
        rootTitles << item.title().value_or(QString());
    InsertionRequest request("Channel EQ", "Logic Pro", PluginType::effect, "logic-Channel EQ");
    request.isNative = true;
    request.nativeCategory = "EQ";
    const AXNode item = driver.findNativePluginItem(*menu, request, rootTitles);
    EXPECT_EQ(item.title(), "Channel EQ");
    const auto parent = item.parent();
    ASSERT_TRUE(parent);
    const auto category = parent->parent();
    ASSERT_TRUE(category);
    EXPECT_EQ(category->title(), "Égaliseur");
    EXPECT_EQ(journal, QStringList{"info: Chemin natif : Égaliseur › Channel EQ"});

    ::kill(pid, SIGTERM);
    EXPECT_TRUE(logic.waitForFinished(10000));
}

} // namespace
