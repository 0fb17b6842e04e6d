/*
 * Applies a series of LiveStates to a LiveWindows and looks at the widgets on screen and at the
 * accessibility tree in between. The first apply sets the baseline; later ones count as changes
 * from the state before, which is how a load, a rename or a removal shows. The tests therefore
 * edit one LiveState and apply it again, and the order of the steps matters. pluginWindows reads
 * the widgets of the whole application, while the tree is read through the LiveAccessibility given
 * to LiveWindows.
 */
#include "sim/live/launcher/LiveWindows.h"
#include "platform/ax/Node.h"
#include "tests/platform/WaitFor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <chrono>

namespace orvane::sim::live {
namespace {

// The class name makes it a plug-in: the devices below whose class is their own name open no
// window.
LiveState::Device plugin(qint64 id, const QString& name, const char* className = "PluginDevice") {
    return {id, name, 2, className, false};
}

// The plug-in windows on screen, by title, with their sizes.
QMap<QString, QSize> pluginWindows() {
    // The map sorts by title, so the keys come in the same order whatever the order of opening;
    // windows with equal titles would count once.
    QMap<QString, QSize> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<PluginWindow*>(widget) && widget->isVisible())
            found.insert(widget->windowTitle(), widget->size());
    return found;
}

TEST(LiveWindowsTest, PluginWindowsOpenOnLoadFollowTheirTrackAndCloseWithTheirDevice) {
    LiveAccessibility accessibility(4242);
    LiveWindows windows(accessibility);
    LiveState state;
    state.tracks = {{"1-MIDI", true, {plugin(1, "Pad")}}, {"2-Audio", false, {}}};
    state.selected = 1;
    state.views = {"Session", "Detail", "Detail/DeviceChain"};
    windows.apply(state);
    // A plug-in of the Set as it opened was not loaded: Live opens no window for it.
    EXPECT_TRUE(windows.mainWindow().isVisible());
    EXPECT_EQ(windows.mainWindow().windowTitle(), "Sans titre - Ableton Live 12 Suite");
    EXPECT_TRUE(pluginWindows().isEmpty());

    // Three devices but two windows, as Reverb is no plug-in. With the main window that makes 3 in
    // the tree.
    state.tracks[1].devices = {
        plugin(2, "Verb", "AuPluginDevice"), plugin(3, "EQ 1/3"), {4, "Reverb", 2, "Reverb", false}};
    windows.apply(state);
    const QMap<QString, QSize> opened = pluginWindows();
    EXPECT_EQ(opened.keys(), (QStringList{"EQ 1/3/2-Audio", "Verb/2-Audio"}));
    for (const QSize& size : opened) {
        EXPECT_TRUE(size.width() >= 400 && size.width() <= 800) << size.width();
        EXPECT_TRUE(size.height() >= 300 && size.height() <= 560) << size.height();
    }
    // The size comes from the device's name alone, so it can be computed again here.
    EXPECT_EQ(opened.value("Verb/2-Audio"), PluginWindow::sizeFor("Verb"));
    EXPECT_EQ(accessibility.application()->root()->children().size(), 3);

    state.tracks[1].name = "Basse";
    windows.apply(state);
    EXPECT_EQ(pluginWindows().keys(), (QStringList{"EQ 1/3/Basse", "Verb/Basse"}));

    state.tracks[1].devices.removeAt(1);
    windows.apply(state);
    EXPECT_EQ(pluginWindows().keys(), QStringList{"Verb/Basse"});
    state.tracks.removeAt(1);
    // The removed track was the selected one; index 1 would now be past the end.
    state.selected = 0;
    windows.apply(state);
    EXPECT_TRUE(pluginWindows().isEmpty());
    EXPECT_EQ(accessibility.application()->root()->children().size(), 1);
}

// A Set with one empty audio track selected, its device chain shown.
LiveState audioTrack() {
    LiveState state;
    state.tracks = {{"1-Audio", false, {}}};
    state.selected = 0;
    state.views = {"Session", "Detail", "Detail/DeviceChain"};
    return state;
}

TEST(LiveWindowsTest, PluginWindowsOpenAfterTheirDelayOrNeverWithAutoOpenOff) {
    LiveAccessibility accessibility(4242);
    LiveWindows windows(accessibility);
    LiveState state = audioTrack();
    state.behaviour.autoOpenPluginWindows = false;
    windows.apply(state);
    state.tracks[0].devices = {plugin(1, "Verb")};
    windows.apply(state);
    // A condition that is never met lets 100 ms pass, so that a window opened late would be seen.
    platform::waitFor([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_TRUE(pluginWindows().isEmpty());
    // Turning it on opens no window for what was loaded while it was off.
    state.behaviour.autoOpenPluginWindows = true;
    // Verb was in the state before this one, so it is no new load.
    windows.apply(state);
    EXPECT_TRUE(pluginWindows().isEmpty());

    state.behaviour.pluginWindowDelayMilliseconds = 400;
    state.tracks[0].devices.append(plugin(2, "EQ"));
    QElapsedTimer elapsed;
    // Started before apply, so the time measured cannot come out shorter than the delay.
    elapsed.start();
    windows.apply(state);
    EXPECT_TRUE(pluginWindows().isEmpty());
    // The delay holds back the window in the tree as well as the widget.
    EXPECT_EQ(accessibility.application()->root()->children().size(), 1);
    ASSERT_TRUE(platform::waitFor([] { return !pluginWindows().isEmpty(); }));
    EXPECT_GE(elapsed.elapsed(), 400);
    EXPECT_EQ(pluginWindows().keys(), QStringList{"EQ/1-Audio"});
    EXPECT_EQ(accessibility.application()->root()->children().size(), 2);

    // A device gone before its window opened leaves no window behind.
    state.tracks[0].devices.append(plugin(3, "Pad"));
    windows.apply(state);
    // Pad leaves within its 400 ms; the wait of 700 below runs past the moment its window was due.
    state.tracks[0].devices.removeLast();
    windows.apply(state);
    platform::waitFor([] { return false; }, std::chrono::milliseconds(700));
    EXPECT_EQ(pluginWindows().keys(), QStringList{"EQ/1-Audio"});
}

TEST(LiveWindowsTest, TheMainWindowTakesItsPlaceAfterALoadOnlyWhenADeviceLoads) {
    LiveAccessibility accessibility(4242);
    LiveWindows windows(accessibility);
    LiveState state = audioTrack();
    state.window = QRect(0, 0, 1200, 800);
    state.behaviour.windowOnLoad = QRect(40, 30, 1000, 700);
    windows.apply(state);
    EXPECT_EQ(windows.mainWindow().size(), QSize(1200, 800));
    // A new track and a selection are no load.
    state.tracks.append({"2-MIDI", true, {}});
    state.selected = 1;
    windows.apply(state);
    EXPECT_EQ(windows.mainWindow().size(), QSize(1200, 800));

    // A device added to a track that was there already is a load, and the window takes the size of
    // `windowOnLoad` during apply, with the tree in step.
    state.tracks[1].devices = {{5, "Reverb", 2, "Reverb", false}};
    windows.apply(state);
    EXPECT_EQ(windows.mainWindow().size(), QSize(1000, 700));
    const auto tree = accessibility.application()->root()->children();
    ASSERT_EQ(tree.size(), 1);
    EXPECT_EQ(tree[0]->value("AXSize"), platform::ax::Value::size(QSizeF(1000, 700)));
}

TEST(LiveWindowsTest, TheTreeLeavesOutWhatTheBehaviourSays) {
    using Behaviour = LiveState::Behaviour;
    using platform::ax::Node;
    // The first element of `node`'s subtree whose identifier is `identifier`.
    const std::function<std::shared_ptr<Node>(const std::shared_ptr<Node>&, const QString&)> find =
        [&](const std::shared_ptr<Node>& node, const QString& identifier) -> std::shared_ptr<Node> {
        // An absent identifier compares unequal to any value, so such a node is passed over but
        // its children are still searched.
        if (node->value("AXIdentifier") == platform::ax::Value(identifier))
            return node;
        for (const auto& child : node->children())
            if (auto found = find(child, identifier))
                return found;
        return nullptr;
    };
    // `change` edits the default behaviour, and the flags say what is then expected: windows at
    // all, the zone by its identifier, the device by its own, and the device's title.
    struct Case {
        const char* label;
        void (*change)(Behaviour&);
        bool windows, zone, identified, titled;
    };
    const Case cases[] = {
        {"as Live", [](Behaviour&) {}, true, true, true, true},
        {"devices without titles", [](Behaviour& b) { b.deviceTitles = false; }, true, true, true, false},
        {"devices without identifiers", [](Behaviour& b) { b.deviceIdentifiers = false; }, true, true, false, true},
        {"no zone identifier", [](Behaviour& b) { b.zoneIdentifier = false; }, true, false, true, true},
        {"Live refused", [](Behaviour& b) { b.windows = false; }, false, false, false, false},
    };
    for (const Case& c : cases) {
        // New for each case, so that nothing carries over from the one before.
        LiveAccessibility accessibility(4242);
        LiveWindows windows(accessibility);
        LiveState state = audioTrack();
        c.change(state.behaviour);
        state.tracks[0].devices = {{5, "Reverb", 2, "Reverb", false}};
        windows.apply(state);
        const auto root = accessibility.application()->root();
        ASSERT_EQ(root->children().size(), c.windows ? 1 : 0) << c.label;
        EXPECT_EQ(root->value("AXWindows")->asList()->size(), c.windows ? 1u : 0u) << c.label;
        // Without a window there is nothing to search, and children()[0] would not exist.
        if (!c.windows)
            continue;
        const auto window = root->children()[0];
        EXPECT_TRUE(find(window, "SessionView")) << c.label;
        // Only the zone's identifier goes: the device is still found below it.
        EXPECT_EQ(bool(find(window, "TrackView")), c.zone) << c.label;
        const auto device = find(window, "TrackView.Device[0]");
        EXPECT_EQ(bool(device), c.identified) << c.label;
        // A device without identifier cannot be found this way, so its title goes unchecked.
        if (device) {
            EXPECT_EQ(device->value("AXTitle").has_value(), c.titled) << c.label;
        }
    }

    // Slow answers, and the Arrangement in place of the Session.
    LiveAccessibility accessibility(4242);
    LiveWindows windows(accessibility);
    LiveState state = audioTrack();
    state.views = {"Arranger", "Detail", "Detail/DeviceChain"};
    state.behaviour.responseMilliseconds = 250;
    windows.apply(state);
    EXPECT_EQ(accessibility.application()->responseTime(), std::chrono::milliseconds(250));
    // value(0) gives null for an empty list, so the assertion below catches it.
    const auto window = accessibility.application()->root()->children().value(0);
    ASSERT_TRUE(window);
    EXPECT_TRUE(find(window, "ArrangementView"));
    EXPECT_FALSE(find(window, "SessionView"));
}

} // namespace
} // namespace orvane::sim::live
