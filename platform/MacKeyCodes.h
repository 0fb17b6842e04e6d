#pragma once
// macOS virtual key codes of the keys the program reads or posts: the space bar, the digits, the
// keypad digits, the keys that drive the floating panels and Z (undo), with the masks of the
// modifier flags a posted key carries. The number-pad slots, the X11 hot keys, the windows that
// read keys and InputSynth share this table.

#include <QtGlobal>
#include <optional>

class QKeyEvent;

namespace orvane::platform {

class MacKeyCodes {
public:
    static constexpr quint16 space = 49;
    static constexpr quint16 returnKey = 36;
    static constexpr quint16 tab = 48;
    static constexpr quint16 escape = 53;
    static constexpr quint16 keypadEnter = 76;
    static constexpr quint16 leftArrow = 123;
    static constexpr quint16 rightArrow = 124;
    static constexpr quint16 downArrow = 125;
    static constexpr quint16 upArrow = 126;
    static constexpr quint16 z = 6;

    // Modifier flags of an event (kCGEventFlagMask…).
    static constexpr quint64 shift = 0x20000;
    static constexpr quint64 control = 0x40000;
    static constexpr quint64 option = 0x80000;
    static constexpr quint64 command = 0x100000;

    // kVK_ANSI_Keypad0 … kVK_ANSI_Keypad9; none outside 0–9.
    static std::optional<quint16> keypadDigit(qint64 digit);
    // The digit of a keypad code; 0x5A lies in the gap before 8 and is none.
    static std::optional<int> digitOfKeypad(quint16 keyCode);
    // kVK_ANSI_0 … kVK_ANSI_9, the digits of the main keyboard; none outside 0–9.
    static std::optional<quint16> digit(qint64 digit);
    // The code of a pressed key: keypad digits with NumLock on or off (keypad End is 1, Down 2…),
    // keypad Enter, the digits (by physical key where the window system says which), the space bar, Return, Tab
    // (Backtab too), Escape and the arrows; none for any other key.
    static std::optional<quint16> of(const QKeyEvent& event);
};

} // namespace orvane::platform
