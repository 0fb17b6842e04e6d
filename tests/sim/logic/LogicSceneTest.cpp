// What the simulated Logic's windows draw, against its tree: the scene lies at the elements'
// frames, a window manager's move takes every element along, and activation brings it to the front.

#include "tests/sim/logic/SimulatedLogicFixture.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace orvane;
using namespace orvane::platform;
using namespace orvane::platform::ax;
using namespace orvane::sim::logic;
using namespace std::chrono_literals;
using orvane::sim::logic::testing::SimulatedLogicFixture;

namespace {

class LogicSceneTest : public ::testing::Test, protected SimulatedLogicFixture {
protected:
    // Reads the place from the accessibility tree, so the scene is checked against what a driver
    // would see. The handle must be in the tree and its node must have both attributes, since they
    // are dereferenced directly.
    QRectF frame(const QString& handle) const {
        const auto node = logic.node(handle);
        return QRectF(*node->value("AXPosition")->asPoint(), *node->value("AXSize")->asSize());
    }
    void click(QPointF point) {
        logic.offerMouse(InputReceiver::Mouse::LeftDown, point, false);
        logic.offerMouse(InputReceiver::Mouse::LeftUp, point, false);
    }
};

TEST_F(LogicSceneTest, DrawsWhatTheTreeShowsWhereTheTreeSaysAndChangesItsRevisionOnlyOnChange) {
    const quint64 unchanged = logic.revision();
    // Asking for the revision is no change in itself.
    EXPECT_EQ(logic.revision(), unchanged);
    logic.application()->performAction(*logic.node("track/2/radio"), "AXPress", {});
    logic.application()->performAction(*logic.node("menu/edit"), "AXPress", {});
    // The menu opens some time after its press; moving the clock on and running what is due brings
    // it into the scene.
    clock.sleep(400ms);
    logic.runDueReactions();
    EXPECT_GT(logic.revision(), unchanged);

    const LogicScene scene = logic.scene();
    EXPECT_EQ(scene.title, "Démo - Pistes");
    EXPECT_EQ(scene.mainWindow, QRectF(1060, 0, 1500, 1000));
    ASSERT_EQ(scene.headers.size(), 7);
    // The headers go by place, so index 1 is track 2, index 2 the stack with its triangle and
    // index 3 the stack's first member.
    const LogicScene::Header& voice = scene.headers[1];
    EXPECT_EQ(voice.name, "Voix");
    EXPECT_TRUE(voice.selected);
    EXPECT_FALSE(scene.headers[0].selected);
    EXPECT_EQ(voice.frame, frame("track/2/header"));
    EXPECT_EQ(voice.mute, frame("track/2/mute"));
    EXPECT_EQ(scene.headers[2].triangle, frame("track/3/triangle"));
    EXPECT_TRUE(scene.headers[3].member);
    // A header that is no stack has an empty rectangle for its triangle.
    EXPECT_TRUE(voice.triangle.isEmpty());

    ASSERT_TRUE(scene.strip);
    EXPECT_EQ(scene.strip->name, "Voix");
    EXPECT_EQ(scene.strip->frame, frame("inspector/strip"));
    ASSERT_TRUE(scene.strip->format);
    EXPECT_TRUE(scene.strip->format->on) << "the voice is mono";
    EXPECT_EQ(scene.strip->input->frame, frame("inspector/strip/input"));
    // The loaded slot and the empty one after it; the flag "on" tells them apart.
    ASSERT_EQ(scene.strip->pluginSlots.size(), 2);
    EXPECT_EQ(scene.strip->pluginSlots[0],
              (LogicScene::Control{frame("inspector/strip/audioFx/0"), "Channel EQ", true}));
    EXPECT_FALSE(scene.strip->pluginSlots[1].on);
    EXPECT_EQ(scene.outputStrip, "Stereo Out");

    ASSERT_EQ(scene.menus.size(), 1);
    const LogicScene::Menu& edit = scene.menus[0];
    EXPECT_EQ(edit.frame, frame("menu/edit/menu"));
    ASSERT_EQ(edit.items.size(), 3);
    EXPECT_EQ(edit.items[0].frame, frame("menu/edit/undo"));
    EXPECT_EQ(edit.items[0].shortcut, "⌘Z");
    EXPECT_FALSE(edit.items[0].enabled) << "nothing to undo";
    EXPECT_EQ(edit.items[1].shortcut, "⇧⌘Z");
    EXPECT_FALSE(scene.dialog);
    EXPECT_TRUE(scene.frontmost);

    logic.showDialog("Enregistrer les modifications ?");
    // Asks for a new scene: the one above was taken before the dialog came up.
    const auto dialog = logic.scene().dialog;
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->message, "Enregistrer les modifications ?");
    ASSERT_EQ(dialog->buttons.size(), 2);
    EXPECT_EQ(dialog->buttons[1], (LogicScene::Control{frame("dialog/ok"), "OK", true}));
}

TEST_F(LogicSceneTest, AMovedWindowTakesItsElementsAlongAndKeepsItsStrip) {
    QList<QRectF> reported;
    // Records the window at each reported change; the count at the end rests on this list.
    logic.setOnChange([&](const LogicProject& project) { reported.append(project.mainWindow); });
    const QRectF header = frame("track/2/header");
    // The node itself is kept, not just its handle: a move must leave the same object in the tree,
    // while a resize puts another in its place.
    const auto strip = logic.node("inspector/strip");
    const QRectF slot = frame("inspector/strip/audioFx/0/open");

    logic.moveMainWindow(QRectF(100, 420, 1500, 1000));
    // The new origin less the old one: 100 - 1060 = -960 across and 420 - 0 = 420 down.
    const QPointF by(-960, 420);
    EXPECT_EQ(frame("window/main"), QRectF(100, 420, 1500, 1000));
    EXPECT_EQ(frame("track/2/header"), header.translated(by));
    EXPECT_EQ(frame("inspector/strip/audioFx/0/open"), slot.translated(by));
    EXPECT_EQ(logic.node("inspector/strip"), strip);
    EXPECT_EQ(reported, QList<QRectF>{QRectF(100, 420, 1500, 1000)});
    // Clicks follow: the old place of a header is now outside Logic's windows.
    EXPECT_FALSE(logic.offerMouse(InputReceiver::Mouse::LeftDown, header.center(), false));
    click(header.center() + by);
    EXPECT_EQ(logic.project().selected, 2);

    // A resize draws the strip anew, inside the window, and the tracks area follows the width.
    logic.moveMainWindow(QRectF(100, 420, 1200, 800));
    EXPECT_NE(logic.node("inspector/strip"), strip);
    EXPECT_TRUE(QRectF(100, 420, 1200, 800).contains(frame("inspector/strip")));
    // The area ends 300 short of the window's right edge: 100 + 1200 - 300 = 1000.
    EXPECT_EQ(frame("tracksArea").right(), 100 + 1200 - 300);
    // The same frame again changes nothing.
    logic.moveMainWindow(QRectF(100, 420, 1200, 800));
    EXPECT_EQ(reported.size(), 3) << "the move, the selection and the resize";
}

TEST_F(LogicSceneTest, ActivationBringsItToTheFrontOnce) {
    const auto app = logic.application();
    // It starts in front, so it is first sent back; otherwise activation would have nothing to
    // change.
    ASSERT_EQ(app->setAttributeValue(*app->root(), "AXFrontmost", Value::boolean(false), {}), Error::Success);
    EXPECT_FALSE(logic.scene().frontmost);
    logic.activate();
    logic.activate();
    std::optional<Value> frontmost;
    app->copyAttributeValue(*app->root(), "AXFrontmost", frontmost, {});
    EXPECT_EQ(frontmost, Value::boolean(true));
    // Three calls, two log lines: one for the attribute set to false, one for the first
    // activation. The second activation finds it in front already and adds none.
    EXPECT_EQ(logic.log().filter("frontmost").size(), 2);
    logic.quit();
    // Quitting also ends its being in front, although activation had just set it.
    EXPECT_FALSE(logic.scene().frontmost);
}

} // namespace
