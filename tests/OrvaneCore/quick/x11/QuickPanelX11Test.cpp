/*
 * Checks the quick panel's keyboard handling on a real X server, where focus, Caps Lock and hot
 * key grabs involve the server and other clients. `other` sends the keys and can take the keyboard
 * away. The panel is set up with handlers like its controller's, and the tests wait for events to
 * arrive before judging the result.
 */
#include "OrvaneCore/favorites/HotKeyManager.h"
#include "OrvaneCore/quick/ui/QuickPanel.h"
#include "platform/MacKeyCodes.h"
#include "platform/X11HotKeys.h"
#include "tests/platform/WaitFor.h"
#include "tests/platform/x11/OtherClient.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::platform::x11test;
using orvane::platform::MacKeyCodes;
using orvane::platform::waitFor;
using namespace std::chrono_literals;

namespace {

constexpr xcb_keysym_t returnKeysym = 0xff0d;
constexpr xcb_keysym_t letterAKeysym = 0x61;

class QuickPanelX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        auto* content = new QWidget;
        field = new QLineEdit(content);
        (new QVBoxLayout(content))->addWidget(field);
        panel.setContent(content);
        panel.setFrame(QRect(100, 100, 640, 556));
        // As the controller does: Return picks, losing the keyboard hides.
        panel.setKeyDownHandler([this](const KeyPress& key) {
            offered << key;
            return key.keyCode == MacKeyCodes::returnKey;
        });
        // The hiding on loss comes from this handler: the panel only reports that the keyboard is
        // gone.
        panel.setKeyboardLostHandler([this] { panel.orderOut(); });
    }
    void TearDown() override {
        // Caps Lock is a toggle kept by the server, so it is tapped back only if this test turned
        // it on.
        if (capsLockOn)
            other.tap(capsLockKeysym);
    }
    bool showWithTheKeyboard() {
        panel.showAndTakeKeyboard();
        field->setFocus();
        // The server grants the keyboard some time after the request. Callers assert the result,
        // since keys sent earlier would go elsewhere.
        return waitFor([&] { return panel.hasKeyboard(); });
    }
    // Lets the events on their way arrive.
    static void settle() {
        waitFor([] { return false; }, 300ms);
    }

    QuickPanel panel{QSize(640, 556)};
    QLineEdit* field = nullptr;
    OtherClient other;
    QList<KeyPress> offered;
    bool capsLockOn = false;
};

TEST_F(QuickPanelX11Test, ShowsOnTopWithTheKeyboardAndHidesWhenAnotherClientsWindowTakesIt) {
    ASSERT_TRUE(showWithTheKeyboard());
    other.tap(letterAKeysym);
    // The letter comes from another client, so its arrival shows that the server's focus is really
    // on the panel.
    ASSERT_TRUE(waitFor([&] { return field->text() == "a"; }));

    other.takeKeyboard();
    EXPECT_TRUE(waitFor([&] { return !panel.isVisible(); }));
}

TEST_F(QuickPanelX11Test, WithCapsLockOnReturnIsStillAKeyWithoutModifier) {
    other.tap(capsLockKeysym);
    // Set before the assertions, so that TearDown undoes the lock even if one of them fails.
    capsLockOn = true;
    ASSERT_EQ(other.lockState() & XCB_MOD_MASK_LOCK, XCB_MOD_MASK_LOCK);
    ASSERT_TRUE(showWithTheKeyboard());
    other.tap(returnKeysym);
    other.chord({altKeysym, returnKeysym});
    ASSERT_TRUE(waitFor([&] { return offered.size() >= 2; }));
    // The lock is on, yet the modifiers are 0, so Return still matches as a plain key; Alt is
    // reported as option.
    EXPECT_EQ(offered.first(), (KeyPress{MacKeyCodes::returnKey, 0}));
    EXPECT_EQ(offered.last(), (KeyPress{MacKeyCodes::returnKey, KeyPress::option}));
}

TEST_F(QuickPanelX11Test, TheHotKeyPressedWhileThePanelHasTheKeyboardHidesIt) {
    // Declared before the manager, which refers to it and so must be destroyed first.
    platform::X11HotKeys keys;
    HotKeyManager manager(keys);
    int presses = 0;
    ASSERT_TRUE(manager.registerHotKey(MacKeyCodes::space, platform::HotKeys::optionKey, [&] {
        ++presses;
        // The coordinator's toggle of the quick search.
        if (panel.isVisible() && panel.hasKeyboard())
            panel.orderOut();
        else
            panel.showAndTakeKeyboard();
    }));
    other.chord({altKeysym, spaceKeysym});
    ASSERT_TRUE(waitFor([&] { return presses == 1 && panel.hasKeyboard(); }));
    settle();
    other.chord({altKeysym, spaceKeysym});
    ASSERT_TRUE(waitFor([&] { return presses == 2; }));
    // The grab behind a hot key can briefly take the focus from the panel. Were that treated as a
    // loss, the handler would hide the panel and the toggle would show it again, so late events
    // are let through before the check.
    settle();
    EXPECT_FALSE(panel.isVisible());
}

} // namespace
