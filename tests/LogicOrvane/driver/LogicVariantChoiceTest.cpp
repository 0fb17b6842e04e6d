// The press of a plug-in's channel variant in its slot-menu submenu, against menus built here.

#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "platform/ax/Application.h"
#include "platform/ax/Node.h"
#include "tests/LogicOrvane/driver/LazyLogicDriver.h"
#include "tests/LogicOrvane/driver/LogicDriverFixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace orvane;
using namespace orvane::logic;
using orvane::logic::testing::LogicDriverFixture;
using orvane::platform::ax::Application;
using orvane::platform::ax::Error;
using orvane::platform::ax::Node;
using orvane::platform::ax::Value;
using NodePtr = std::shared_ptr<Node>;

namespace {

// A variant entry; "-" before the title marks it disabled.
using Entries = QStringList;

// Calls chooseVariant() directly on a plug-in's menu item, with no window, strip or slot. The
// entries note their own press in `pressed`, so a test sees both which item was chosen and how
// many presses it took.
class LogicVariantChoiceTest : public ::testing::Test, protected LogicDriverFixture {
protected:
    void SetUp() override {
        prefer("fr");
        // The application must be registered under the same pid that the driver is given.
        app = Application::make(pid, clock);
        accessibility.addApplication(app);
    }
    NodePtr pressable(const NodePtr& parent, const QString& title, Error code = Error::Success) {
        const NodePtr node = parent->addChild(Node::make("AXMenuItem"));
        node->set("AXTitle", title);
        node->addAction("AXPress", [this, title, code](Node&) {
            // Noted before the code is returned, so a press that answers with an error appears in
            // `pressed` too.
            pressed << title;
            return code;
        });
        return node;
    }
    // The plug-in item, with a submenu of `entries` when there are any.
    AXNode item(const Entries& entries, bool withSubmenu, Error code = Error::Success) {
        // Each call adds a menu of its own, so items from earlier calls in a test do not mix with
        // the new one. `code` is the answer of the plug-in's item and of its variants alike.
        const NodePtr menu = app->root()->addChild(Node::make("AXMenu"));
        const NodePtr plugin = pressable(menu, "Tape Delay", code);
        if (withSubmenu) {
            // Added even when `entries` is empty: an item with an empty submenu is a different
            // case from an item with none.
            const NodePtr submenu = plugin->addChild(Node::make("AXMenu"));
            for (QString title : entries) {
                const bool disabled = title.startsWith(u'-');
                // « -Stéréo » becomes an entry titled « Stéréo » with AXEnabled false; the dash is
                // not part of the title.
                const NodePtr entry = pressable(submenu, disabled ? title.mid(1) : title, code);
                if (disabled)
                    entry->set("AXEnabled", Value::boolean(false));
            }
        }
        return AXNode(plugin->element());
    }

    std::shared_ptr<Application> app;
    QStringList pressed;
    QStringList journal;

    orvane::logic::testing::LazyLogicDriver driver{
        pid, journal, [this] { return LogicServices{defaults, queue, clock, workspace, paths, prompter}; }};
};

// Titles are not matched by a mere search for the word: « Mono → Stéréo » is passed over for «
// Mono » when no plain stereo is offered, while « Stereo (large) », without accents and with a
// suffix, counts as stereo. Disabled entries are left out of the choice and of the journalled
// list. With neither stereo nor mono, as with 5.1 and 7.1, the first entry is taken.
TEST_F(LogicVariantChoiceTest, StereoIsPreferredThenMonoThenTheFirstUsableEntry) {
    const struct {
        Entries entries;
        bool mono;
        QString path;
        QStringList journal;
    } cases[] = {
        {{"Mono", "Mono → Stéréo", "Stéréo"},
         false,
         "Tape Delay › Stéréo",
         {"info: Variantes proposées : Mono, Mono → Stéréo, Stéréo",
          "info: Variante choisie : « Stéréo » (Stéréo par défaut)."}},
        {{"Mono", "Mono → Stéréo"},
         false,
         "Tape Delay › Mono",
         {"info: Variantes proposées : Mono, Mono → Stéréo",
          "info: Variante choisie : « Mono » (pas de Stéréo proposée)."}},
        {{"5.1", "7.1"},
         false,
         "Tape Delay › 5.1",
         {"info: Variantes proposées : 5.1, 7.1", "info: Variante choisie : « 5.1 » (seule variante utilisable)."}},
        {{"Mono", "-Stéréo", "Stereo (large)"},
         false,
         "Tape Delay › Stereo (large)",
         {"info: Variantes proposées : Mono, Stereo (large)",
          "info: Variante choisie : « Stereo (large) » (Stéréo par défaut)."}},
        {{"Mono", "Stéréo"},
         true,
         "Tape Delay › Mono",
         {"info: Variantes proposées : Mono, Stéréo", "info: Variante choisie : « Mono » (Mono demandé)."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries.join(", ").toStdString());
        pressed.clear();
        journal.clear();
        EXPECT_EQ(driver().chooseVariant(item(c.entries, true), c.mono), c.path);
        // The part after the separator is the variant: « Tape Delay › Stereo (large) » gives «
        // Stereo (large) », which must be the single press.
        EXPECT_EQ(pressed, QStringList{c.path.section(QString::fromUtf8(" › "), 1)}); // the plug-in's item never
        EXPECT_EQ(journal, c.journal) << journal.join("\n").toStdString();
    }
}

// Without a usable variant the plug-in's own item is pressed and its bare title returned. That
// will not do when mono is asked for, as nothing would ensure a mono load, so those calls must
// refuse before any press.
TEST_F(LogicVariantChoiceTest, WithoutVariantsTheItemIsPressedUnlessMonoIsAsked) {
    EXPECT_EQ(driver().chooseVariant(item({}, false), false), "Tape Delay");
    EXPECT_EQ(driver().chooseVariant(item({}, true), false), "Tape Delay");
    // A disabled entry counts as no variant, so the item itself is pressed here as well.
    EXPECT_EQ(driver().chooseVariant(item({"-Stéréo"}, true), false), "Tape Delay");
    // The empty submenu is pressed once in the hope it fills, then the item itself.
    EXPECT_EQ(pressed, QStringList({"Tape Delay", "Tape Delay", "Tape Delay", "Tape Delay"}));
    EXPECT_EQ(journal, QStringList{"info: Variantes proposées : "});

    // `available` is what the error hands on: empty without a submenu, otherwise the titles
    // offered. « Mono → Stéréo » does not pass for mono.
    const struct {
        Entries entries;
        bool withSubmenu;
        QStringList available;
        QString line;
    } refusals[] = {
        {{}, false, {}, "warning: « Tape Delay » n'a pas de sous-menu Mono / Stéréo : utilitaire Mono non chargé."},
        {{"Stéréo", "Mono → Stéréo"},
         true,
         {"Stéréo", "Mono → Stéréo"},
         "warning: Variante Mono introuvable sous « Tape Delay » (proposées : Stéréo, Mono → Stéréo)."},
    };
    for (const auto& c : refusals) {
        pressed.clear();
        journal.clear();
        try {
            driver().chooseVariant(item(c.entries, c.withSubmenu), true);
            // Reached when chooseVariant() returns; without it a call that did not throw would
            // pass unnoticed by the catch below.
            ADD_FAILURE() << "pressed " << pressed.join(", ").toStdString();
        } catch (const InsertionError& error) {
            EXPECT_EQ(error, InsertionError::menuItemNotFound("Tape Delay › Mono", c.available));
        }
        EXPECT_TRUE(pressed.isEmpty());
        // Stops the test here if nothing was journalled, since last() needs a list that is not
        // empty.
        ASSERT_FALSE(journal.isEmpty());
        EXPECT_EQ(journal.last(), c.line);
    }
}

// CannotComplete does not prove that the press failed, so the path is returned as for a success;
// Failure is thrown on as pressFailed with its AX code, -25200.
TEST_F(LogicVariantChoiceTest, APressAnsweredCannotCompleteIsDoneAndAnyOtherRefusalFails) {
    EXPECT_EQ(driver().chooseVariant(item({"Stéréo"}, true, Error::CannotComplete), false), "Tape Delay › Stéréo");
    EXPECT_THROW(
        {
            try {
                driver().chooseVariant(item({"Stéréo"}, true, Error::Failure), false);
            } catch (const InsertionError& error) {
                EXPECT_EQ(error, InsertionError::pressFailed(-25200));
                // Thrown again after the check of the code, because EXPECT_THROW needs the
                // exception to leave the block.
                throw;
            }
        },
        InsertionError);
    // One press for each call: neither answer makes the driver press a second time.
    EXPECT_EQ(pressed, QStringList({"Stéréo", "Stéréo"}));
}

} // namespace
