#include "sim/live/launcher/LiveWindows.h"
#include "platform/ax/Node.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace orvane::sim::live {
namespace {

LiveState::Device plugin(qint64 id, const QString& name, const char* className = "PluginDevice") {
    return {id, name, 2, className, false};
}

// The plug-in windows on screen, by title, with their sizes.
QMap<QString, QSize> pluginWindows() {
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

    state.tracks[1].devices = {
        plugin(2, "Verb", "AuPluginDevice"), plugin(3, "EQ 1/3"), {4, "Reverb", 2, "Reverb", false}};
    windows.apply(state);
    const QMap<QString, QSize> opened = pluginWindows();
    EXPECT_EQ(opened.keys(), (QStringList{"EQ 1/3/2-Audio", "Verb/2-Audio"}));
    for (const QSize& size : opened) {
        EXPECT_TRUE(size.width() >= 400 && size.width() <= 800) << size.width();
        EXPECT_TRUE(size.height() >= 300 && size.height() <= 560) << size.height();
    }
    EXPECT_EQ(opened.value("Verb/2-Audio"), PluginWindow::sizeFor("Verb"));
    EXPECT_EQ(accessibility.application()->root()->children().size(), 3);

    state.tracks[1].name = "Basse";
    windows.apply(state);
    EXPECT_EQ(pluginWindows().keys(), (QStringList{"EQ 1/3/Basse", "Verb/Basse"}));

    state.tracks[1].devices.removeAt(1);
    windows.apply(state);
    EXPECT_EQ(pluginWindows().keys(), QStringList{"Verb/Basse"});
    state.tracks.removeAt(1);
    state.selected = 0;
    windows.apply(state);
    EXPECT_TRUE(pluginWindows().isEmpty());
    EXPECT_EQ(accessibility.application()->root()->children().size(), 1);
}

} // namespace
} // namespace orvane::sim::live
