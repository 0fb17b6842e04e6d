/*
 * Checks the geometry LiveLayout computes from a LiveState and a window size, and then the
 * accessibility tree that LiveAccessibility builds from it. LiveLayout::of gives rectangles
 * relative to the window; update takes them together with the window's global rectangle and the
 * plug-in windows. The tree is compared with the layout shifted by the window's top left corner,
 * so a wrong number in the layout itself is caught by the first test, not by the tree's.
 */
#include "sim/live/launcher/LiveLayout.h"
#include "platform/ax/Node.h"
#include "sim/live/launcher/LiveAccessibility.h"

#include <gtest/gtest.h>

namespace orvane::sim::live {
namespace {

using platform::ax::Node;

// The class name is the name without its spaces: "EQ Eight" gets "EQEight".
LiveState::Device device(qint64 id, const QString& name, bool collapsed = false) {
    return {id, name, 2, QString(name).remove(' '), collapsed};
}

// The devices go to the second track, which `selected` = 1 picks, so they are the chain the layout
// shows; the default views show the browser and the chain together.
LiveState stateWith(QList<LiveState::Device> devices,
                    QStringList views = {"Browser", "Session", "Detail", "Detail/DeviceChain"}) {
    LiveState state;
    state.tracks = {{"1-MIDI", true, {}}, {"2-Audio", false, std::move(devices)}};
    state.selected = 1;
    state.views = std::move(views);
    return state;
}

TEST(LiveLayoutTest, TheChainRunsFromTheBrowserOrTheLeftEdgeAndPastTheRightBorder) {
    const QList<LiveState::Device> six{device(1, "Reverb"), device(2, "EQ Eight"), device(3, "Utility", true),
                                       device(4, "Delay"),  device(5, "Chorus"),   device(6, "Limiter")};
    const QSize window(1000, 700);
    const LiveLayout shown = LiveLayout::of(stateWith(six), window);
    ASSERT_TRUE(shown.deviceZone && shown.browser);
    EXPECT_EQ(*shown.deviceZone, QRect(220, 430, 780, 270));
    ASSERT_EQ(shown.devices.size(), 6);
    // One width per device: 28 for the folded Utility, 290 for Reverb. With a gap of 4 the frames
    // start at 226, 520, 824, 856, 1160 and 1464, so the last one ends far past 1000.
    const QList<int> widths{290, 300, 28, 300, 300, 300};
    int x = 226;
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(shown.devices[i].frame, QRect(x, 436, widths[i], 258)) << i;
        x += widths[i] + 4;
    }
    // Past the window's right edge, where the picture cuts it; a folded device draws no control.
    EXPECT_GT(shown.devices[5].frame.right(), window.width());
    EXPECT_TRUE(shown.devices[2].controls.isEmpty());
    for (const auto& control : shown.devices[0].controls)
        EXPECT_TRUE(shown.devices[0].frame.contains(control.frame));

    // Without the browser its 220 pixels go back to the chain, which starts at 6 instead of 226.
    // The main view fills what lies between y 32 and the device zone at 430, hence the height of
    // 398.
    const LiveLayout hidden = LiveLayout::of(stateWith(six, {"Session", "Detail", "Detail/DeviceChain"}), window);
    EXPECT_FALSE(hidden.browser);
    EXPECT_EQ(hidden.devices[0].frame.left(), 6);
    EXPECT_EQ(hidden.mainView, QRect(0, 32, 1000, 398));
    EXPECT_EQ(hidden.tracks[1].frame, QRect(124, 32, 124, 398));
    EXPECT_TRUE(hidden.tracks[1].selected);

    const LiveLayout empty = LiveLayout::of(stateWith({}), window);
    EXPECT_TRUE(empty.devices.isEmpty());
    EXPECT_EQ(empty.placeholder, QRect(226, 436, 300, 258));

    const LiveLayout noDetail = LiveLayout::of(stateWith(six, {"Arranger"}), window);
    EXPECT_FALSE(noDetail.deviceZone);
    EXPECT_TRUE(noDetail.devices.isEmpty());
    EXPECT_TRUE(noDetail.arrangement);
    EXPECT_EQ(noDetail.mainView, QRect(0, 32, 1000, 668));
}

// Only direct children are searched, so a device has to be looked up from its zone, not from the
// window. A child without an identifier is passed over.
std::shared_ptr<Node> childIdentified(const std::shared_ptr<Node>& parent, const QString& identifier) {
    for (const auto& child : parent->children())
        if (child->value("AXIdentifier") && child->value("AXIdentifier")->asString() == identifier)
            return child;
    return nullptr;
}

// Both attributes must be present, since they are dereferenced unchecked.
QRectF frameOf(const Node& node) {
    return {*node.value("AXPosition")->asPoint(), *node.value("AXSize")->asSize()};
}

TEST(LiveLayoutTest, TheTreeNamesTheViewsAndDevicesAtTheirGlobalFrames) {
    LiveAccessibility accessibility(4242);
    // The window stands away from the screen's left edge so that window and global coordinates
    // differ: the zone at x 220 must be reported at 1280.
    const QRect main(1060, 0, 1000, 700);
    const LiveState state = stateWith({device(1, "Reverb"), device(2, "EQ 1/3")});
    const LiveLayout layout = LiveLayout::of(state, main.size());
    accessibility.update({"Sans titre - Ableton Live 12 Suite", main}, layout,
                         {{"Verb/2-Audio", QRect(1320, 90, 500, 400)}});

    const auto root = accessibility.application()->root();
    const auto windows = root->value("AXWindows");
    ASSERT_TRUE(windows && windows->asList());
    ASSERT_EQ(windows->asList()->size(), 2u);
    const auto window = root->children().front();
    EXPECT_EQ(window->value("AXTitle")->asString(), "Sans titre - Ableton Live 12 Suite");
    EXPECT_EQ(frameOf(*window), QRectF(main));
    EXPECT_EQ(root->children()[1]->value("AXTitle")->asString(), "Verb/2-Audio");
    EXPECT_EQ(frameOf(*root->children()[1]), QRectF(1320, 90, 500, 400));
    ASSERT_TRUE(childIdentified(window, "SessionView"));

    const auto zone = childIdentified(window, "TrackView");
    ASSERT_TRUE(zone);
    EXPECT_EQ(frameOf(*zone), QRectF(layout.deviceZone->translated(main.topLeft())));
    for (int n = 0; n < 2; ++n) {
        const auto group = childIdentified(zone, QStringLiteral("TrackView.Device[%1]").arg(n));
        ASSERT_TRUE(group) << n;
        const QString name = layout.devices[n].device->name;
        EXPECT_EQ(group->value("AXTitle")->asString(), name);
        EXPECT_EQ(frameOf(*group), QRectF(layout.devices[n].frame.translated(main.topLeft())));
        const auto sliders = group->children();
        // The device has a slider of its own first, then one per control of the layout, which puts
        // control 0 at index 1.
        ASSERT_EQ(sliders.size(), layout.devices[n].controls.size() + 1);
        EXPECT_EQ(sliders[0]->value("AXRole")->asString(), "AXSlider");
        EXPECT_EQ(sliders[0]->value("AXTitle")->asString(), name);
        EXPECT_EQ(sliders[1]->value("AXTitle")->asString(), layout.devices[n].controls[0].title);
    }
    // Input is taken inside Live's windows only.
    EXPECT_TRUE(accessibility.offerMouse(platform::InputReceiver::Mouse::LeftDown, {1500, 650}, false));
    // Below both windows: the main one ends at y 700, the plug-in's at 490.
    EXPECT_FALSE(accessibility.offerMouse(platform::InputReceiver::Mouse::LeftDown, {1500, 800}, false));

    // A track without device: the zone, and no device in it.
    accessibility.update({"Sans titre - Ableton Live 12 Suite", main}, LiveLayout::of(stateWith({}), main.size()), {});
    // `root` was taken before this update and is read again after it: the same root has to show
    // the new children.
    const auto emptyZone = childIdentified(root->children().front(), "TrackView");
    ASSERT_TRUE(emptyZone);
    EXPECT_TRUE(emptyZone->children().isEmpty());
    EXPECT_EQ(root->value("AXWindows")->asList()->size(), 1u);
    const LiveState arrangement = stateWith({device(1, "Reverb")}, {"Arranger"});
    accessibility.update({"Sans titre - Ableton Live 12 Suite", main}, LiveLayout::of(arrangement, main.size()), {});
    EXPECT_TRUE(childIdentified(root->children().front(), "ArrangementView"));
    EXPECT_FALSE(childIdentified(root->children().front(), "TrackView"));
}

TEST(LiveLayoutTest, TheWindowsTakeOnlyTheKindsOfMouseEventThereAre) {
    using Mouse = platform::InputReceiver::Mouse;
    LiveAccessibility accessibility(4242);
    const QRect main(1060, 0, 1000, 700);
    accessibility.update({"Sans titre - Ableton Live 12 Suite", main},
                         LiveLayout::of(stateWith({device(1, "Reverb")}), main.size()), {});
    // Raw numbers, so that values with no enumerator can be tried as well. The point offered lies
    // inside the main window, so the kind alone decides.
    const struct {
        quint8 kind;
        bool taken;
    } cases[] = {{0, false},
                 {quint8(Mouse::LeftDown), true},
                 {quint8(Mouse::LeftUp), true},
                 {quint8(Mouse::Moved), true},
                 {4, false},
                 {255, false}};
    for (const auto& each : cases) {
        // As an int, since a quint8 would be printed as a character.
        SCOPED_TRACE(int(each.kind));
        EXPECT_EQ(accessibility.offerMouse(Mouse(each.kind), {1500, 650}, false), each.taken);
    }
}

} // namespace
} // namespace orvane::sim::live
