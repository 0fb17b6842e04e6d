/*
 * Checks, against a real X server, how a separate process judges whether another program's window
 * is active and asks for its activation. SetUp starts Xvfb, connects to it, then starts a peer
 * program that shows a window and prints its id. The test sets the active window itself, runs the
 * same peer as a probe, and at the end counts the client messages that arrived on the root.
 */
#include "tests/platform/WaitFor.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

using orvane::platform::testPatienceMs;

namespace {

// A display of its own (Xvfb) on which the test plays the window manager's part: it sets the
// root's _NET_ACTIVE_WINDOW and listens for activation requests.
class X11ActiveWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty())
            GTEST_SKIP() << "Xvfb is not installed";
        // With -displayfd 1 the server picks a free display and prints its number on standard
        // output, read below; -noreset keeps it from resetting when its last client leaves.
        server.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-noreset", "-screen", "0", "640x480x24"});
        ASSERT_TRUE(server.waitForStarted(testPatienceMs));
        ASSERT_TRUE(server.waitForReadyRead(testPatienceMs));
        display = ":" + QString::fromLatin1(server.readLine().trimmed());
        c = xcb_connect(display.toLatin1().constData(), nullptr);
        ASSERT_EQ(xcb_connection_has_error(c), 0);
        root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        activeWindow = atom("_NET_ACTIVE_WINDOW");

        environment.insert("DISPLAY", display);
        environment.insert("QT_QPA_PLATFORM", "xcb");
        window.setProcessEnvironment(environment);
        window.start(ORVANE_X11_PEER, {"window"});
        ASSERT_TRUE(window.waitForReadyRead(testPatienceMs)) << window.readAllStandardError().toStdString();
        // Text that is no number converts to 0, which is no valid window id and is caught by the
        // next check.
        windowId = xcb_window_t(window.readLine().trimmed().toULongLong());
        ASSERT_NE(windowId, 0u);
    }

    void TearDown() override {
        // Still null when SetUp skipped or stopped early, since TearDown runs even then.
        if (c)
            xcb_disconnect(c);
        for (QProcess* process : {&window, &server}) {
            process->kill();
            process->waitForFinished(testPatienceMs);
        }
    }

    // The 0 asks the server to create the atom if it does not exist yet. The reply is allocated
    // with malloc, hence std::free.
    xcb_atom_t atom(const char* name) {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr), &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    void makeActive(xcb_window_t active) {
        // One 32-bit value of type WINDOW, replacing the earlier one. xcb buffers requests, so
        // without the flush the probe could read the old property.
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, activeWindow, XCB_ATOM_WINDOW, 32, 1, &active);
        xcb_flush(c);
    }

    // What the probe says of the window's process: "active asked", "inactive asked"…
    QString probe() {
        QProcess peer;
        peer.setProcessEnvironment(environment);
        peer.start(ORVANE_X11_PEER, {"probe", QString::number(window.processId())});
        if (!peer.waitForFinished(testPatienceMs))
            return "no answer";
        return QString::fromLatin1(peer.readAllStandardOutput().trimmed());
    }

    QProcess server;
    QProcess window;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QString display;
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;
    xcb_window_t windowId = 0;
    xcb_atom_t activeWindow = XCB_ATOM_NONE;
};

TEST_F(X11ActiveWindowTest, TheActiveWindowsProcessIsActiveAndAnotherIsAskedForThroughTheWindowManager) {
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Selected before the first probe, since the server does not deliver events that were sent
    // before a client asked for them.
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &events);
    xcb_flush(c);

    EXPECT_EQ(probe(), "inactive asked"); // no window manager's answer yet
    // The root is not the peer's window, so a property that is set but names another window must
    // also read as inactive.
    makeActive(root);
    EXPECT_EQ(probe(), "inactive asked");
    makeActive(windowId);
    EXPECT_EQ(probe(), "active asked");

    // A round trip, so that every request sent before it has reached this connection.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    int requests = 0;
    // Takes the queued events without blocking, and frees each one at the end of its turn.
    while (std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event{xcb_poll_for_event(c), &std::free}) {
        // The high bit marks events sent by another client; masking it leaves the type. Other
        // substructure events, such as windows being mapped, are passed over.
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            continue;
        const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event.get());
        EXPECT_EQ(message->type, activeWindow);
        EXPECT_EQ(message->window, windowId);
        ++requests;
    }
    // One for each probe, including the last, which asks even though the window is already active.
    EXPECT_EQ(requests, 3);
}

} // namespace
