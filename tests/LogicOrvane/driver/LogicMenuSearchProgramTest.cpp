// The plug-in search in a slot menu of the simulated Logic program, run as a child process in
// French and read over its socket: Logic's submenus fill only once pressed, in real time.

#include "LogicOrvane/driver/LogicProDriver.h"
#include "LogicOrvane/driver/MenuItems.h"
#include "LogicOrvane/driver/Windows.h"
#include "tests/LogicOrvane/driver/LogicProgram.h"
#include "tests/platform/WaitFor.h"

#include <gtest/gtest.h>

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
    orvane::logic::testing::LogicProgram program;
    ASSERT_TRUE(program.start({"--language", "fr"}));
    LogicProDriver& driver = *program.driver;
    const QStringList& journal = program.journal;

    const auto window = projectWindow(driver.app);
    ASSERT_TRUE(window);
    const auto emptySlot = findElement(*window, "AXButton", "module audio");
    ASSERT_TRUE(emptySlot);
    EXPECT_EQ(emptySlot->perform("AXPress"), ax::Error::Success);
    std::optional<AXNode> menu;
    ASSERT_TRUE(waitFor([&] { return (menu = driver.openMenu()).has_value(); }));

    QStringList rootTitles;
    for (const AXNode& item : menuItems(*menu))
        rootTitles << item.title().value_or(QString());
    InsertionRequest request("Channel EQ", "Logic Pro", PluginType::effect, "logic-Channel EQ");
    request.isNative = true;
    request.nativeCategory = "EQ";
    const AXNode item = driver.menuSearch().findNativePluginItem(*menu, request, rootTitles);
    EXPECT_EQ(item.title(), "Channel EQ");
    const auto parent = item.parent();
    ASSERT_TRUE(parent);
    const auto category = parent->parent();
    ASSERT_TRUE(category);
    EXPECT_EQ(category->title(), "Égaliseur");
    EXPECT_EQ(journal, QStringList{"info: Chemin natif : Égaliseur › Channel EQ"});

    EXPECT_TRUE(program.stop());
}

} // namespace
