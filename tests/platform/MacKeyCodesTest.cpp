/*
 * Feeds hand-made Qt key events to a lookup that gives a Mac key code, or nothing for a key
 * without one. The first table varies the key and its modifiers, the second adds the native scan
 * code that tells top-row keys apart when the layout puts other characters on them.
 */
#include "platform/MacKeyCodes.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

using orvane::platform::MacKeyCodes;

namespace {

// KeypadModifier decides which of two codes a digit gets: Key_5 gives 0x57 with it and 23 without.
// With NumLock off the same keypad key arrives as Key_Clear and must still give 0x57.
TEST(MacKeyCodesTest, KeypadDigitsWithNumLockOnOrOffDigitsAndThePanelKeys) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::optional<quint16> code;
    };
    const Case cases[] = {
        {Qt::Key_5, Qt::KeypadModifier, 0x57},
        {Qt::Key_0, Qt::KeypadModifier, 0x52},
        {Qt::Key_8, Qt::KeypadModifier | Qt::ControlModifier, 0x5B},
        {Qt::Key_9, Qt::KeypadModifier, 0x5C},
        // NumLock off: the navigation keys of the keypad.
        {Qt::Key_End, Qt::KeypadModifier, 0x53},
        {Qt::Key_Down, Qt::KeypadModifier, 0x54},
        {Qt::Key_Clear, Qt::KeypadModifier, 0x57},
        {Qt::Key_Up, Qt::KeypadModifier, 0x5B},
        {Qt::Key_Insert, Qt::KeypadModifier, 0x52},
        {Qt::Key_Enter, Qt::KeypadModifier, 76},
        {Qt::Key_Space, Qt::NoModifier, 49},
        // The same keys outside the keypad.
        {Qt::Key_5, Qt::NoModifier, 23},
        {Qt::Key_0, Qt::NoModifier, 29},
        {Qt::Key_End, Qt::NoModifier, std::nullopt},
        {Qt::Key_Down, Qt::NoModifier, 125},
        {Qt::Key_Left, Qt::AltModifier, 123},
        {Qt::Key_Plus, Qt::KeypadModifier, std::nullopt},
        {Qt::Key_Return, Qt::NoModifier, 36},
        {Qt::Key_Backtab, Qt::ShiftModifier, 48},
        {Qt::Key_Escape, Qt::NoModifier, 53},
        {Qt::Key_A, Qt::NoModifier, std::nullopt},
    };
    for (const Case& c : cases) {
        // This constructor leaves the native scan code at zero, so only key and modifiers can
        // decide.
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(MacKeyCodes::of(event), c.code) << c.key;
    }
}

// The top row counts by physical key, so AZERTY's "&" and "é" are 1 and 2 without Shift.
TEST(MacKeyCodesTest, TopRowDigitsByPhysicalKey) {
    struct Case {
        int key;
        quint32 scanCode;
        std::optional<quint16> code;
    };
    const Case cases[] = {
        {Qt::Key_Ampersand, 10, 18}, {Qt::Key_Eacute, 11, 19},      {Qt::Key_1, 10, 18},
        {Qt::Key_Agrave, 19, 29},    {Qt::Key_A, 38, std::nullopt},
    };
    for (const Case& c : cases) {
        // Scan code 10 gives 18 for both Key_Ampersand and Key_1, while Key_A with 38 gives
        // nothing.
        const QKeyEvent event(QEvent::KeyPress, c.key, Qt::NoModifier, c.scanCode, 0, 0);
        EXPECT_EQ(MacKeyCodes::of(event), c.code) << c.key;
    }
    // The keypad's own keys stay keypad digits.
    const QKeyEvent keypad(QEvent::KeyPress, Qt::Key_1, Qt::KeypadModifier, 87, 0, 0);
    // The same code as End on the keypad in the table above.
    EXPECT_EQ(MacKeyCodes::of(keypad), 0x53);
}

} // namespace
