/*
 * Checks over a real xcb connection that TrayMenu redraws its docked icon when the panel's named
 * colour changes. FakeSystemTray plays the panel: it must appear before the menu is shown, because
 * the test first waits for Qt to report a tray, then for an icon to dock, and only then reads
 * pixels.
 */
#include "platform/ui/TrayMenu.h"
#include "tests/platform/WaitFor.h"
#include "tests/platform/x11/FakeSystemTray.h"

#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

#include <algorithm>

using namespace orvane::platform;
using namespace orvane::platform::x11test;
using namespace std::chrono_literals;

namespace {

// Whether the docked icon shows a pixel close to `colour`.
bool iconShows(FakeSystemTray& tray, QRgb colour) {
    const QList<QRgb> pixels = tray.iconPixels();
    // The three channel differences are added up and must stay under 60. Red d01010 and blue
    // 1010d0 differ by 192 + 0 + 192 = 384, so one cannot pass for the other.
    return std::any_of(pixels.cbegin(), pixels.cend(), [colour](QRgb pixel) {
        return std::abs(qRed(pixel) - qRed(colour)) + std::abs(qGreen(pixel) - qGreen(colour)) +
                   std::abs(qBlue(pixel) - qBlue(colour)) <
               60;
    });
}

// An edition's tray icon is drawn in the colour a light panel names, and follows it.
TEST(TrayMenuColourTest, TheIconFollowsThePanelsColour) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    FakeSystemTray tray;
    ASSERT_TRUE(tray.isConnected());
    tray.appear(qRgb(0xd0, 0x10, 0x10));
    ASSERT_TRUE(waitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 30s));
    TrayMenu menu("puzzlepiece.extension.fill", "LogicOrvane", [] { return QList<MenuItem>(); });
    ASSERT_TRUE(menu.show());
    ASSERT_TRUE(waitFor([&] { return tray.dockedIcon() != 0; }, 30s));
    EXPECT_TRUE(waitFor([&] { return iconShows(tray, qRgb(0xd0, 0x10, 0x10)); }, 30s));
    tray.setForeground(qRgb(0x10, 0x10, 0xd0));
    EXPECT_TRUE(waitFor([&] { return iconShows(tray, qRgb(0x10, 0x10, 0xd0)); }, 30s));
}

} // namespace
