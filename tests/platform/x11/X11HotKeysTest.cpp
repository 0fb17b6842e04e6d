#include "platform/X11HotKeys.h"
#include "platform/MacKeyCodes.h"
#include "tests/platform/WaitFor.h"

#include <QGuiApplication>
#include <QThread>
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>

using namespace orvane::platform;
using namespace std::chrono_literals;

namespace {

constexpr xcb_keysym_t controlKeysym = 0xffe3;
constexpr xcb_keysym_t altKeysym = 0xffe9;
constexpr xcb_keysym_t numLockKeysym = 0xff7f;
constexpr xcb_keysym_t capsLockKeysym = 0xffe5;
constexpr xcb_keysym_t keypad5Keysym = 0xffb5;
constexpr xcb_keysym_t spaceKeysym = 0x20;
constexpr quint16 keypad5 = 0x57;

// Another X client: it plays the user through XTest and another application through its grabs.
class OtherClient {
public:
    OtherClient() : connection_(xcb_connect(nullptr, nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    ~OtherClient() { xcb_disconnect(connection_); }

    xcb_keycode_t keycode(xcb_keysym_t keysym) const {
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
            connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, count), nullptr);
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
        xcb_keycode_t found = 0;
        for (int i = 0; i < xcb_get_keyboard_mapping_keysyms_length(mapping) && !found; ++i)
            if (keysyms[i] == keysym)
                found = xcb_keycode_t(setup->min_keycode + i / mapping->keysyms_per_keycode);
        std::free(mapping);
        return found;
    }
    void key(xcb_keysym_t keysym, bool down) {
        xcb_test_fake_input(connection_, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode(keysym), XCB_CURRENT_TIME,
                            XCB_NONE, 0, 0, 0);
        sync();
    }
    void tap(xcb_keysym_t keysym) {
        key(keysym, true);
        key(keysym, false);
    }
    // The keys, the last one tapped while the ones before are held.
    void chord(std::initializer_list<xcb_keysym_t> keysyms) {
        for (xcb_keysym_t keysym : keysyms)
            key(keysym, true);
        for (auto keysym = std::rbegin(keysyms); keysym != std::rend(keysyms); ++keysym)
            key(*keysym, false);
    }
    // Whether this client could take the grab; it keeps it.
    bool grab(xcb_keysym_t keysym, quint16 state) {
        xcb_generic_error_t* error =
            xcb_request_check(connection_, xcb_grab_key_checked(connection_, 1, root_, state, keycode(keysym),
                                                                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        std::free(error);
        return !error;
    }
    void ungrab(xcb_keysym_t keysym, quint16 state) {
        std::free(xcb_request_check(connection_, xcb_ungrab_key_checked(connection_, keycode(keysym), root_, state)));
    }
    quint16 lockState() {
        xcb_query_pointer_reply_t* pointer =
            xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr);
        const quint16 state = pointer->mask & (XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2);
        std::free(pointer);
        return state;
    }
    bool serverRepeatsKeys() {
        xcb_get_keyboard_control_reply_t* control =
            xcb_get_keyboard_control_reply(connection_, xcb_get_keyboard_control(connection_), nullptr);
        const bool repeats = control->global_auto_repeat;
        std::free(control);
        return repeats;
    }

private:
    void sync() { std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); }

    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
};

class X11HotKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        ASSERT_TRUE(hotKeys.isAvailable());
        ASSERT_TRUE(hotKeys.installHandler([this](const HotKeyEvent* event) {
            pressed.append(event->id);
            onMainThread = onMainThread && QThread::currentThread() == qApp->thread();
            return HotKeys::noErr;
        }));
    }
    // Lets the presses on their way arrive.
    void settle() {
        waitFor([] { return false; }, 150ms);
    }

    X11HotKeys hotKeys;
    OtherClient other;
    QList<quint32> pressed;
    bool onMainThread = true;
};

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
        ASSERT_EQ(other.lockState(), locks.state);
        other.chord({controlKeysym, keypad5Keysym});
        other.chord({altKeysym, spaceKeysym});
        ASSERT_TRUE(waitFor([&] { return pressed.size() == 2; })) << locks.state;
        // Neither the key alone nor another modifier.
        other.tap(keypad5Keysym);
        other.chord({altKeysym, keypad5Keysym});
        settle();
        EXPECT_EQ(pressed, (QList<quint32>{5, 49})) << locks.state;
        if (locks.lockKey)
            other.tap(*locks.lockKey);
    }
    EXPECT_TRUE(onMainThread);
}

TEST_F(X11HotKeysTest, ACombinationAnotherClientHoldsIsRefusedAndNoneOfItsGrabsRemain) {
    // The other client holds only the NumLock variant.
    ASSERT_TRUE(other.grab(keypad5Keysym, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_2));
    const HotKeys::Claim claim = hotKeys.claim(keypad5, HotKeys::controlKey, 5);
    EXPECT_EQ(claim.status, HotKeys::eventHotKeyExistsErr);
    EXPECT_FALSE(claim.reference);
    for (quint16 state : {quint16(XCB_MOD_MASK_CONTROL), quint16(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_LOCK),
                          quint16(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2)})
        EXPECT_TRUE(other.grab(keypad5Keysym, state)) << state;
    for (int state : {0, int(XCB_MOD_MASK_LOCK), int(XCB_MOD_MASK_2), XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2})
        other.ungrab(keypad5Keysym, XCB_MOD_MASK_CONTROL | state);
}

TEST_F(X11HotKeysTest, AReleasedCombinationIsFreeForOthersAndAHeldOneIsNotClaimedTwice) {
    const HotKeys::Claim claim = hotKeys.claim(keypad5, HotKeys::controlKey, 5);
    ASSERT_TRUE(claim.reference);
    EXPECT_FALSE(other.grab(keypad5Keysym, XCB_MOD_MASK_CONTROL));
    EXPECT_EQ(hotKeys.claim(keypad5, HotKeys::controlKey, 6).status, HotKeys::eventHotKeyExistsErr);

    hotKeys.release(*claim.reference);
    EXPECT_TRUE(other.grab(keypad5Keysym, XCB_MOD_MASK_CONTROL));
    other.ungrab(keypad5Keysym, XCB_MOD_MASK_CONTROL);
}

TEST_F(X11HotKeysTest, KeysAndModifiersThisKeyboardCannotGrabAreInvalid) {
    EXPECT_EQ(hotKeys.claim(0x5A, HotKeys::controlKey, 1).status, HotKeys::eventHotKeyInvalidErr);
    EXPECT_EQ(hotKeys.claim(keypad5, HotKeys::controlKey | 1024, 2).status, HotKeys::eventHotKeyInvalidErr);
}

TEST_F(X11HotKeysTest, AKeyHeldForASecondIsOnePress) {
    ASSERT_TRUE(other.serverRepeatsKeys());
    ASSERT_EQ(hotKeys.claim(keypad5, HotKeys::controlKey, 5).status, HotKeys::noErr);
    other.key(controlKeysym, true);
    other.key(keypad5Keysym, true);
    waitFor([] { return false; }, 1s);
    other.key(keypad5Keysym, false);
    other.key(controlKeysym, false);
    settle();
    EXPECT_EQ(pressed, QList<quint32>{5});

    // The next press is new.
    other.chord({controlKeysym, keypad5Keysym});
    EXPECT_TRUE(waitFor([&] { return pressed.size() == 2; }));
}

TEST(OffscreenHotKeysTest, WithoutAnX11ConnectionEveryClaimIsInvalid) {
    if (QGuiApplication::platformName() != "offscreen")
        GTEST_SKIP() << "runs on the offscreen platform";
    X11HotKeys hotKeys;
    EXPECT_FALSE(hotKeys.isAvailable());
    EXPECT_FALSE(hotKeys.installHandler([](const HotKeyEvent*) { return HotKeys::noErr; }));
    EXPECT_EQ(hotKeys.claim(MacKeyCodes::space, HotKeys::optionKey, 1).status, HotKeys::eventHotKeyInvalidErr);
}

} // namespace
