/*
 * Runs the favourites wheel against a real X server, with its screens and pointer read through Qt.
 * `other` moves the pointer and presses keys and buttons as a separate client would, and the tests
 * wait for the wheel to notice. Because the server answers in its own time, outcomes are awaited
 * with waitFor instead of being checked at once.
 */
#include "OrvaneCore/quick/WheelSettings.h"
#include "OrvaneCore/quick/ui/FavoritesWheelWindow.h"
#include "OrvaneCore/services/QtScreenProvider.h"
#include "platform/QtPointerState.h"
#include "tests/OrvaneCore/quick/WheelFixture.h"
#include "tests/platform/WaitFor.h"
#include "tests/platform/x11/OtherClient.h"

#include <QGuiApplication>
#include <cmath>

using namespace orvane;
using namespace orvane::testing;
using orvane::platform::waitFor;
using namespace std::chrono_literals;
using namespace orvane::platform::x11test;

namespace {

// The real wheel on the X server, its pointer read from the server; `other` plays the user and
// another program.
class FavoritesWheelX11Test : public WheelFixture {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        addPlugins(8, 8);
        // Done before a test shows the wheel, so that it opens with the pointer at a known place.
        other.movePointer(centre.x(), centre.y());
    }
    // The server keeps a key down after the test that pressed it. Alt is let go here even when an
    // assertion ended the test early.
    void TearDown() override { other.key(altKeysym, false); }
    // Lets the server's events and a few polling ticks through.
    static void settle() {
        // The condition never holds, so this waits the full 150 ms while events are handled.
        waitFor([] { return false; }, 150ms);
    }

    const QPoint centre{700, 500};
    OtherClient other;
    QtScreenProvider screens;
    platform::QtPointerState pointer;
    FavoritesWheelController wheel{library,
                                   {.model = {.defaults = &settings,
                                              .favorites = &stores.favorites,
                                              .groups = &stores.groups,
                                              .chains = &chains,
                                              .numpad = &numpad,
                                              .thumbnails = &thumbnails,
                                              .insertions = &h.center},
                                    .window = &FavoritesWheelWindow::make,
                                    .menu = [](const QList<platform::MenuItem>&, QPoint) {},
                                    .screens = &screens,
                                    .pointer = &pointer,
                                    .reduceMotion = [] { return true; }}};
};

TEST_F(FavoritesWheelX11Test, APressInAnotherProgramsWindowHidesTheWheel) {
    wheel.show();
    ASSERT_TRUE(waitFor([&] { return wheel.panel().hasKeyboard(); }));
    other.mapWindow(0, 0, 100);
    other.movePointer(20, 20);
    settle();
    // Moving over the other window is not enough to hide the wheel; only the press below is.
    EXPECT_TRUE(wheel.isShown());
    other.button(1, true);
    settle(); // held for a few polling ticks, as a finger does
    other.button(1, false);
    EXPECT_TRUE(waitFor([&] { return !wheel.isShown(); }));
    EXPECT_FALSE(wheel.panel().isVisible());
}

TEST_F(FavoritesWheelX11Test, LettingGoOfAltOverASlotInsertsIt) {
    settings.set(WheelSettings::releaseOptionToInsertKey, true);
    other.key(altKeysym, true);
    wheel.show();
    // Alt must be down before the wheel is shown: the arming is expected as soon as show returns.
    ASSERT_TRUE(wheel.isReleaseArmed());
    // QRect::center rounds down on even sizes, QRectF does not: for a frame at 136 of width 528
    // they give 399 and 400.
    const QPoint frameCentre = QRectF(wheel.panel().frame()).center().toPoint();
    // Slot 2 at 3 o'clock, 300 points out: beyond reach, but armed.
    other.movePointer(frameCentre.x() + 300, frameCentre.y());
    // Alt is let go only after the slot is seen as hovered; sooner, there might be no slot to
    // insert.
    EXPECT_TRUE(waitFor([&] { return wheel.model().hoveredSlot() == 2; }));
    other.key(altKeysym, false);
    EXPECT_TRUE(waitFor([&] { return !wheel.isShown(); }));
    EXPECT_EQ(insertedKeys(), QStringList{"P03"});
}

} // namespace
