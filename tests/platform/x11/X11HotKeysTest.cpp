/*
 * Checks X11HotKeys against a live X server, with OtherClient as a second client that types keys,
 * grabs combinations and remaps the keyboard. The fixture's handler appends each delivered id to
 * `pressed`, and the tests compare that list with what was typed. Since delivery is asynchronous,
 * tests either wait for the list to grow or call settled() to show that nothing more is coming.
 * One last test runs without X11 and expects every claim to be refused.
 */
#include "platform/X11HotKeys.h"
#include "platform/MacKeyCodes.h"
#include "tests/platform/WaitFor.h"
#include "tests/platform/x11/OtherClient.h"

#include <QGuiApplication>
#include <QThread>
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>

using namespace orvane::platform;
using namespace orvane::platform::x11test;
using namespace std::chrono_literals;

namespace {

// Claims take this key code, while the other client types and grabs the same key through
// keypad5Keysym.
constexpr quint16 keypad5 = 0x57;

// Locks, grabs and key mappings live in the X server and outlast a fixture, so each test that
// changes them through `other` must also put them back.
class X11HotKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        ASSERT_TRUE(hotKeys.isAvailable());
        ASSERT_TRUE(hotKeys.installHandler([this](const HotKeyEvent* event) {
            // Ids are kept in order of arrival and never merged, so a duplicate or unwanted press
            // shows up as an extra entry.
            pressed.append(event->id);
            // Stays false once a single call has come on another thread, so one check at the end
            // of a test covers all its presses.
            onMainThread = onMainThread && QThread::currentThread() == qApp->thread();
            return HotKeys::noErr;
        }));
    }
    // Lets the presses on their way arrive: the server delivers in order, so once a Control+Space
    // pressed after them has reached the handler, so has every earlier one. That press is not kept.
    bool settled() {
        // Claimed on first use and kept for the rest of the test, so a test that calls settled()
        // cannot claim Control+Space for itself.
        if (!marker) {
            marker = hotKeys.claim(MacKeyCodes::space, HotKeys::controlKey, markerId).reference;
            if (!marker)
                return false;
        }
        other.chord({controlKeysym, spaceKeysym});
        // The marker must also be last: an id behind it would mean a press nobody typed, and
        // removeLast() would then drop the wrong entry.
        if (!waitFor([&] { return pressed.contains(markerId); }) || pressed.last() != markerId)
            return false;
        pressed.removeLast();
        return true;
    }

    X11HotKeys hotKeys;
    OtherClient other;
    QList<quint32> pressed;
    bool onMainThread = true;
    static constexpr quint32 markerId = 99;
    std::optional<HotKeys::Reference> marker;
};

// Repeats the same presses with no lock, with NumLock and with CapsLock. X matches a grab on the
// exact modifier state, so a grab for Control alone would miss Control with NumLock on.
TEST_F(X11HotKeysTest, ControlKeypadFiveAndAltSpaceReachTheHandlerWhateverTheLocks) {
    ASSERT_EQ(hotKeys.claim(keypad5, HotKeys::controlKey, 5).status, HotKeys::noErr);
    ASSERT_EQ(hotKeys.claim(MacKeyCodes::space, HotKeys::optionKey, 49).status, HotKeys::noErr);

    struct Locks {
        std::optional<xcb_keysym_t> lockKey;
        quint16 state;
    };
    for (const Locks& locks :
         {Locks{std::nullopt, 0}, Locks{numLockKeysym, XCB_MOD_MASK_2}, Locks{capsLockKeysym, XCB_MOD_MASK_LOCK}}) {
        pressed.clear();
        if (locks.lockKey)
            other.tap(*locks.lockKey);
        // Makes sure the tap really switched the lock; otherwise the round would only repeat the
        // one without locks.
        ASSERT_EQ(other.lockState(), locks.state);
        other.chord({controlKeysym, keypad5Keysym});
        other.chord({altKeysym, spaceKeysym});
        ASSERT_TRUE(waitFor([&] { return pressed.size() == 2; })) << locks.state;
        // Neither the key alone nor another modifier.
        other.tap(keypad5Keysym);
        // Both the key and the modifier are claimed here, but not together: Control goes with
        // keypad 5 and Alt with space.
        other.chord({altKeysym, keypad5Keysym});
        ASSERT_TRUE(settled());
        // Had either of the two unclaimed presses been delivered, its id would stand before the
        // marker and the list would hold more than 5 and 49.
        EXPECT_EQ(pressed, (QList<quint32>{5, 49})) << locks.state;
        // A second tap switches the lock off again, so the next round starts from a clear state.
        if (locks.lockKey)
            other.tap(*locks.lockKey);
    }
    EXPECT_TRUE(onMainThread);
}

TEST_F(X11HotKeysTest, ACombinationAnotherClientHoldsIsRefusedAndNoneOfItsGrabsRemain) {
    // The other client holds only the NumLock variant.
    ASSERT_TRUE(other.grab(keypad5Keysym, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_2));
    // One variant held elsewhere is enough to refuse the whole claim, even though the other three
    // are free.
    const HotKeys::Claim claim = hotKeys.claim(keypad5, HotKeys::controlKey, 5);
    EXPECT_EQ(claim.status, HotKeys::eventHotKeyExistsErr);
    EXPECT_FALSE(claim.reference);
    EXPECT_EQ(hotKeys.refusalText(claim.status), QString::fromUtf8("la combinaison est déjà prise (par une autre "
                                                                   "application, le gestionnaire de fenêtres ou ce "
                                                                   "programme)"));
    // With Control 4, Lock 2 and Mod2 16, the other client already holds 20, and these are 4, 6
    // and 22. Each grab can succeed only if the failed claim gave back whatever it had obtained.
    for (quint16 state : {quint16(XCB_MOD_MASK_CONTROL), quint16(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_LOCK),
                          quint16(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2)})
        EXPECT_TRUE(other.grab(keypad5Keysym, state)) << state;
    // Releases all four variants, the one grabbed at the start included, so that later tests can
    // claim the key.
    for (int state : {0, int(XCB_MOD_MASK_LOCK), int(XCB_MOD_MASK_2), XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2})
        other.ungrab(keypad5Keysym, XCB_MOD_MASK_CONTROL | state);
}

TEST_F(X11HotKeysTest, AReleasedCombinationIsFreeForOthersAndAHeldOneIsNotClaimedTwice) {
    const HotKeys::Claim claim = hotKeys.claim(keypad5, HotKeys::controlKey, 5);
    ASSERT_TRUE(claim.reference);
    EXPECT_FALSE(other.grab(keypad5Keysym, XCB_MOD_MASK_CONTROL));
    // A different id does not help: the combination itself is what may be claimed only once.
    EXPECT_EQ(hotKeys.claim(keypad5, HotKeys::controlKey, 6).status, HotKeys::eventHotKeyExistsErr);

    hotKeys.release(*claim.reference);
    EXPECT_TRUE(other.grab(keypad5Keysym, XCB_MOD_MASK_CONTROL));
    other.ungrab(keypad5Keysym, XCB_MOD_MASK_CONTROL);
}

TEST_F(X11HotKeysTest, KeysAndModifiersThisKeyboardCannotGrabAreInvalid) {
    EXPECT_EQ(hotKeys.claim(0x5A, HotKeys::controlKey, 1).status, HotKeys::eventHotKeyInvalidErr);
    // The same key with Control alone is accepted in other tests, so it is the extra modifier bit
    // that makes this claim invalid.
    EXPECT_EQ(hotKeys.claim(keypad5, HotKeys::controlKey | 1024, 2).status, HotKeys::eventHotKeyInvalidErr);
}

TEST_F(X11HotKeysTest, AKeyHeldForASecondIsOnePress) {
    // Without auto-repeat on the server, holding the key would give one press anyway and the test
    // would prove nothing.
    ASSERT_TRUE(other.serverRepeatsKeys());
    ASSERT_EQ(hotKeys.claim(keypad5, HotKeys::controlKey, 5).status, HotKeys::noErr);
    other.key(controlKeysym, true);
    other.key(keypad5Keysym, true);
    // The predicate never holds, so this wait always runs its full second with both keys down; its
    // result is of no interest.
    waitFor([] { return false; }, 1s);
    other.key(keypad5Keysym, false);
    other.key(controlKeysym, false);
    ASSERT_TRUE(settled());
    EXPECT_EQ(pressed, QList<quint32>{5});

    // The next press is new.
    other.chord({controlKeysym, keypad5Keysym});
    // The held key counted once and this chord adds the second entry, which shows that repeats are
    // ignored only until the key is let go.
    EXPECT_TRUE(waitFor([&] { return pressed.size() == 2; }));
}

TEST_F(X11HotKeysTest, AfterAChangeOfLayoutTheCombinationFollowsItsKey) {
    ASSERT_EQ(hotKeys.claim(MacKeyCodes::space, HotKeys::optionKey, 49).status, HotKeys::noErr);
    const xcb_keycode_t usual = other.keycode(spaceKeysym);
    const xcb_keycode_t moved = other.unusedKeycode();
    ASSERT_NE(moved, 0);
    struct Layout {
        OtherClient& client;
        xcb_keycode_t space;
        xcb_keycode_t free;
        // Runs on every way out, including an ASSERT that returns early, so the server's keyboard
        // is not left changed for the next test.
        ~Layout() {
            client.mapKey(space, spaceKeysym);
            client.mapKey(free, 0);
        }
    } restore{other, usual, moved};
    // Presses before the hot keys have seen the change go to nobody; the first after it counts.
    const auto pressedOnce = [&] {
        // The chord is typed again at each try, so several presses may arrive before the wait
        // ends. That is why callers look at the first id and not at the size of the list.
        return waitFor([&] {
            other.chord({altKeysym, spaceKeysym});
            return !pressed.isEmpty();
        });
    };

    // Space on another key, as in another layout, then back.
    other.mapKey(moved, spaceKeysym);
    // Space must leave its old key, or a hot key still bound to that keycode would go on working
    // and hide a missed change.
    other.mapKey(usual, 0);
    ASSERT_EQ(other.keycode(spaceKeysym), moved);
    ASSERT_TRUE(pressedOnce());
    EXPECT_EQ(pressed.first(), 49u);

    pressed.clear();
    other.mapKey(usual, spaceKeysym);
    other.mapKey(moved, 0);
    ASSERT_EQ(other.keycode(spaceKeysym), usual);
    ASSERT_TRUE(pressedOnce());
    EXPECT_EQ(pressed.first(), 49u);
}

// Does not use the fixture, whose SetUp insists on xcb.
TEST(OffscreenHotKeysTest, WithoutAnX11ConnectionEveryClaimIsInvalid) {
    if (QGuiApplication::platformName() != "offscreen")
        GTEST_SKIP() << "runs on the offscreen platform";
    X11HotKeys hotKeys;
    EXPECT_FALSE(hotKeys.isAvailable());
    EXPECT_FALSE(hotKeys.installHandler([](const HotKeyEvent*) { return HotKeys::noErr; }));
    EXPECT_EQ(hotKeys.claim(MacKeyCodes::space, HotKeys::optionKey, 1).status, HotKeys::eventHotKeyInvalidErr);
    EXPECT_EQ(hotKeys.refusalText(HotKeys::eventHotKeyInvalidErr),
              QString::fromUtf8("pas de connexion X11 (les raccourcis globaux demandent une session X11 ou XWayland)"));
}

} // namespace
