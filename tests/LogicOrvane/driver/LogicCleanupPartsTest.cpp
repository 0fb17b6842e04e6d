// The clean-up's two readings against trees built here: the no-plug-in item of a slot menu by its
// words, by its words' form or by its place, and the run of MIDI FX slots above the empty one.

#include "LogicOrvane/driver/LogicProDriver.h"
#include "LogicOrvane/driver/StripCleaner.h"
#include "LogicOrvane/driver/StripSlots.h"
#include "platform/ax/Application.h"
#include "platform/ax/Node.h"
#include "tests/LogicOrvane/driver/LogicDriverFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace orvane;
using namespace orvane::logic;
using orvane::logic::testing::LogicDriverFixture;
using orvane::platform::ax::Application;
using orvane::platform::ax::Node;
using orvane::platform::ax::Value;
using NodePtr = std::shared_ptr<Node>;

namespace {

// A menu item as built here: its title, and what it holds besides.
struct Item {
    const char* title;
    // The default lets a plain item be written with its title alone, as {"Alchemy"}.
    enum Extra { none, searchField, submenu, disabled } extra = none;
};

// The application here holds just the nodes a test adds, with no simulated Logic behind it.
class LogicCleanupPartsTest : public ::testing::Test, protected LogicDriverFixture {
protected:
    void SetUp() override {
        prefer("fr");
        app = Application::make(pid, clock);
        accessibility.addApplication(app);
        // Built last, once the French preference is on disk and the application is registered, so
        // that whatever the driver reads while being built is already there.
        driver.emplace(
            pid, [this](LogLevel level, const QString& text) { journal << level.rawValue() + ": " + text; },
            services());
    }
    // Returns the items in the order given, so an index into `made` is also an index into the
    // result. Each call adds a menu of its own, and those of earlier cases stay in the tree.
    QList<AXNode> items(const std::vector<Item>& made) {
        const NodePtr menu = app->root()->addChild(Node::make("AXMenu"));
        QList<AXNode> built;
        for (const Item& item : made) {
            const NodePtr node = menu->addChild(Node::make("AXMenuItem"));
            node->set("AXTitle", QString::fromUtf8(item.title));
            if (item.extra == Item::searchField)
                node->addChild(Node::make("AXSearchField"));
            else if (item.extra == Item::submenu)
                node->addChild(Node::make("AXMenu"));
            else if (item.extra == Item::disabled)
                node->set("AXEnabled", Value::boolean(false));
            built << AXNode(node->element());
        }
        return built;
    }
    // The role follows `plugin`: a loaded slot is a group, an empty one a button. Each is 20 pt
    // high, so a slot at 40 ends at 60.
    StripSlot slot(double top, std::optional<InsertionSlot> emptyKind, std::optional<QString> plugin) {
        const NodePtr node = app->root()->addChild(Node::make(plugin ? "AXGroup" : "AXButton"));
        return {AXNode(node->element()),
                QRectF(0, top, 100, 20),
                plugin ? "AXGroup" : "AXButton",
                {},
                emptyKind,
                plugin,
                {}};
    }

    std::shared_ptr<Application> app;
    QStringList journal;
    // Declared after `journal`, and so destroyed before the list its callback writes to.
    std::optional<LogicProDriver> driver;
};

// The label's words are enough anywhere in the menu, even in Spanish under a French preference,
// and leave no line. The other two ways are reported. In the third case the search field and the
// blank title are passed over and "(aucun)" is taken at index 2; the same title is refused after a
// submenu, when disabled, or in fifth place.
TEST_F(LogicCleanupPartsTest, TheNoPluginItemByItsWordsItsFormOrItsPlace) {
    const struct {
        const char* name;
        std::vector<Item> menu;
        // Index of the expected item in `menu`, or empty when none may be chosen.
        std::optional<int> found;
        bool reported;
    } cases[] = {
        {"the label's words, wherever the item is", {{"Égaliseur", Item::submenu}, {"Ningún módulo"}}, 1, false},
        {"a negation and a plug-in word", {{"Égaliseur", Item::submenu}, {"Sans plug-in"}}, 1, true},
        {"first below the search field", {{"Rechercher", Item::searchField}, {""}, {"(aucun)"}}, 2, true},
        {"a submenu first", {{"Égaliseur", Item::submenu}, {"(aucun)"}}, std::nullopt, false},
        {"a disabled item first", {{"(aucun)", Item::disabled}}, std::nullopt, false},
        {"a plug-in of Logic's first", {{"Rechercher", Item::searchField}, {"Alchemy"}}, std::nullopt, false},
        {"past the first four items", {{"", Item::none}, {""}, {""}, {""}, {"(aucun)"}}, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so the count below covers this case alone.
        journal.clear();
        const QList<AXNode> menu = items(c.menu);
        const auto found = driver->cleaner().noPluginItem(menu);
        // Compares the nodes, not the titles, so another item with the same title would not pass.
        EXPECT_EQ(found, c.found ? std::optional<AXNode>(menu[*c.found]) : std::nullopt);
        EXPECT_EQ(journal.filter("reconnu par la structure").size(), c.reported ? 1 : 0)
            << journal.join('\n').toStdString();
    }
}

TEST_F(LogicCleanupPartsTest, TheMIDIEffectsAreTheLoadedSlotsOfTheRunAboveTheLastEmptyOne) {
    const StripSlot far = slot(0, std::nullopt, QString("Arpeggiator"));
    const StripSlot first = slot(40, std::nullopt, QString("Chord Trigger"));
    const StripSlot gap = slot(62, InsertionSlot::midiFX, std::nullopt);
    const StripSlot second = slot(84, std::nullopt, QString("Transposer"));
    const StripSlot empty = slot(106, InsertionSlot::midiFX, std::nullopt);
    // The run from Chord Trigger down covers 40–60, 62–82, 84–104 and 106–126, with 2 pt between
    // neighbours. The instrument at 128 is as close and is loaded, but lies below the last empty
    // slot and is left out.
    const StripSlot instrument = slot(128, std::nullopt, QString("Alchemy"));
    // The gap of 20 pt above Chord Trigger ends the run; an empty slot within it does not.
    EXPECT_EQ(midiEffectSlots({far, first, gap, second, empty, instrument}), (QList<StripSlot>{first, second}));
    // Without an empty MIDI FX slot there is nothing to measure the run from, so loaded slots
    // alone give an empty list.
    EXPECT_TRUE(midiEffectSlots({far, first, instrument}).isEmpty());
    // An empty slot with nothing above it gives no effects either.
    EXPECT_TRUE(midiEffectSlots({empty, instrument}).isEmpty());
}

} // namespace
