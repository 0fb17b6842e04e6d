/*
 * Checks that X11TrayColour reports the colour a panel names, signals each change, and reports
 * none when the panel names none. FakeSystemTray is the panel, and the fixture counts `changed`
 * signals, which each test awaits before reading foreground().
 */
#include "platform/X11TrayColour.h"
#include "tests/platform/WaitFor.h"
#include "tests/platform/x11/FakeSystemTray.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace orvane::platform;
using namespace orvane::platform::x11test;

namespace {

class X11TrayColourTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        ASSERT_TRUE(tray.isConnected());
        QObject::connect(&colour, &X11TrayColour::changed, [this] { ++changes; });
    }
    // Resets the count after each wait, so the next call needs a signal of its own; several
    // signals before one call count as one.
    bool changed() {
        const bool seen = waitFor([this] { return changes > 0; });
        changes = 0;
        return seen;
    }

    X11TrayColour colour;
    FakeSystemTray tray;
    int changes = 0;
};

TEST_F(X11TrayColourTest, FollowsTheColourThePanelNamesFromItsStart) {
    EXPECT_FALSE(colour.foreground());

    // A light panel starts after the program, then turns dark.
    tray.appear(qRgb(0x20, 0x20, 0x20));
    ASSERT_TRUE(changed());
    EXPECT_EQ(colour.foreground(), QColor(0x20, 0x20, 0x20));
    tray.setForeground(qRgb(0xf0, 0xf0, 0xf0));
    ASSERT_TRUE(changed());
    EXPECT_EQ(colour.foreground(), QColor(0xf0, 0xf0, 0xf0));
}

TEST_F(X11TrayColourTest, APanelThatNamesNoColoursGivesNone) {
    tray.appear(std::nullopt);
    // The signal comes even though there is still no colour, so listeners must expect an empty
    // foreground().
    ASSERT_TRUE(changed());
    EXPECT_FALSE(colour.foreground());
}

} // namespace
