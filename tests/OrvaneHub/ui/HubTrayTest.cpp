/*
 * Runs the Hub against a private X server to check that a tray appearing late still gets the Hub's
 * icon, drawn in the colour the tray announces. The order matters: the Hub starts without a tray,
 * is asked over its socket to show its window, and only then does the fake tray appear. The test
 * then waits for the icon to dock and looks at its pixels.
 */
#include "tests/platform/WaitFor.h"
#include "tests/platform/XvfbServer.h"
#include "tests/platform/x11/FakeSystemTray.h"
#include "tests/support/IsolatedProgramEnvironment.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

using namespace orvane::platform;
using namespace orvane::platform::x11test;

namespace {

// Whether the root window of the display has a child on screen.
bool somethingShown(const QString& display) {
    xcb_connection_t* connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // xcb hands over replies that the caller must free. A null tree skips the loop and gives
    // false, and the loop stops at the first viewable child.
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
    bool shown = false;
    for (int i = 0; tree && i < xcb_query_tree_children_length(tree) && !shown; ++i) {
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, xcb_query_tree_children(tree)[i]), nullptr);
        shown = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
    }
    std::free(tree);
    xcb_disconnect(connection);
    return shown;
}

TEST(HubTrayTest, APanelThatStartsAfterTheHubGetsItsIconInThePanelsColour) {
    // Declared before the Hub and the tray, so the server is destroyed after both of its clients.
    XvfbServer server;
    ASSERT_FALSE(server.display().isEmpty());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcessEnvironment environment = orvane::testing::isolatedProgramEnvironment(dir);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("DISPLAY", server.display());
    QProcess hub;
    hub.setProcessEnvironment(environment);
    hub.setProcessChannelMode(QProcess::ForwardedChannels);
    // At a login start, before the panel.
    hub.start(ORVANE_HUB_EXECUTABLE, {"--login-item"});
    ASSERT_TRUE(hub.waitForStarted(testPatienceMs));
    const QString socket = dir.filePath("run/org.orvane.OrvaneHub");
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(socket); }));
    // Its window, asked for, shows once the Hub has looked for a tray and found none.
    QLocalSocket reopen;
    reopen.connectToServer(socket);
    ASSERT_TRUE(reopen.waitForConnected(testPatienceMs));
    reopen.write("activate\n");
    ASSERT_TRUE(reopen.waitForBytesWritten(testPatienceMs));
    // The tray must not appear before this point, or the Hub could find it while starting and the
    // late case would go untested.
    ASSERT_TRUE(waitFor([&] { return somethingShown(server.display()); }));

    // A light panel, whose icons are drawn in red.
    FakeSystemTray tray(server.display());
    ASSERT_TRUE(tray.isConnected());
    // The announced colour is red 208, green 16, blue 16. The limits below (red above 150, the
    // others under 100) leave room for pixels blended at the icon's edges.
    tray.appear(qRgb(0xd0, 0x10, 0x10));
    ASSERT_TRUE(waitFor([&] { return tray.dockedIcon() != 0; }));
    // Docking can come before painting, so the pixels are polled. EXPECT instead of ASSERT lets
    // the Hub still be terminated in order after a failure.
    EXPECT_TRUE(waitFor(
        [&] {
            const QList<QRgb> pixels = tray.iconPixels();
            return std::any_of(pixels.cbegin(), pixels.cend(), [](QRgb pixel) {
                return qRed(pixel) > 150 && qGreen(pixel) < 100 && qBlue(pixel) < 100;
            });
        },
        testPatience));

    hub.terminate();
    ASSERT_TRUE(hub.waitForFinished(10000));
    EXPECT_EQ(hub.exitCode(), 0);
}

} // namespace
