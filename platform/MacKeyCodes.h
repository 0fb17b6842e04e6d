#pragma once
// macOS virtual key codes of the keys the program reads: the space bar and the keypad digits.
// The number-pad slots, the X11 hot keys and the windows that read keypad keys share this table.

#include <QtGlobal>
#include <optional>

class QKeyEvent;

namespace orvane::platform {

class MacKeyCodes {
public:
    static constexpr quint16 space = 49;

    // kVK_ANSI_Keypad0 … kVK_ANSI_Keypad9; none outside 0–9.
    static std::optional<quint16> keypadDigit(qint64 digit);
    // The digit of a keypad code; 0x5A lies in the gap before 8 and is none.
    static std::optional<int> digitOfKeypad(quint16 keyCode);
    // The code of a pressed key: keypad digits with NumLock on or off (keypad End is 1, Down 2…)
    // and the space bar; none for any other key.
    static std::optional<quint16> of(const QKeyEvent& event);
};

} // namespace orvane::platform
