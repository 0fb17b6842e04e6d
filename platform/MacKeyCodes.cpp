#include "platform/MacKeyCodes.h"

#include <QKeyEvent>
#include <array>

namespace orvane::platform {

namespace {

constexpr std::array<quint16, 10> keypadCodes = {0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5B, 0x5C};
constexpr std::array<quint16, 10> digitCodes = {29, 18, 19, 20, 21, 23, 22, 26, 28, 25};
// The X keycode (evdev + 8) of the top row's first key, the one of 1.
constexpr quint32 firstTopRowScanCode = 10;

// The keypad keys as NumLock off reports them, by the digit they carry.
std::optional<int> digitOfNavigationKey(int key) {
    switch (key) {
    case Qt::Key_Insert:
        return 0;
    case Qt::Key_End:
        return 1;
    case Qt::Key_Down:
        return 2;
    case Qt::Key_PageDown:
        return 3;
    case Qt::Key_Left:
        return 4;
    case Qt::Key_Clear:
        return 5;
    case Qt::Key_Right:
        return 6;
    case Qt::Key_Home:
        return 7;
    case Qt::Key_Up:
        return 8;
    case Qt::Key_PageUp:
        return 9;
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<quint16> MacKeyCodes::keypadDigit(qint64 digit) {
    if (digit < 0 || digit > 9)
        return std::nullopt;
    return keypadCodes[std::size_t(digit)];
}

std::optional<quint16> MacKeyCodes::digit(qint64 digit) {
    if (digit < 0 || digit > 9)
        return std::nullopt;
    return digitCodes[std::size_t(digit)];
}

std::optional<int> MacKeyCodes::digitOfKeypad(quint16 keyCode) {
    for (std::size_t digit = 0; digit < keypadCodes.size(); ++digit)
        if (keypadCodes[digit] == keyCode)
            return int(digit);
    return std::nullopt;
}

std::optional<quint16> MacKeyCodes::of(const QKeyEvent& event) {
    const int key = event.key();
    if (event.modifiers().testFlag(Qt::KeypadModifier)) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return keypadDigit(key - Qt::Key_0);
        if (const std::optional<int> digit = digitOfNavigationKey(key))
            return keypadDigit(*digit);
        if (key == Qt::Key_Enter)
            return keypadEnter;
        return std::nullopt;
    }
    // The top row by physical key, as on a Mac: the X keycodes 10 to 19 carry 1 … 9, 0 whatever
    // the layout prints on them ("&", "é"… on AZERTY without Shift).
    if (const quint32 scanCode = event.nativeScanCode();
        scanCode >= firstTopRowScanCode && scanCode < firstTopRowScanCode + 10)
        return digit((scanCode - firstTopRowScanCode + 1) % 10);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return digit(key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Space:
        return space;
    case Qt::Key_Return:
        return returnKey;
    case Qt::Key_Enter: // some keyboards report keypad Enter without the keypad flag
        return keypadEnter;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return tab;
    case Qt::Key_Escape:
        return escape;
    case Qt::Key_Left:
        return leftArrow;
    case Qt::Key_Right:
        return rightArrow;
    case Qt::Key_Down:
        return downArrow;
    case Qt::Key_Up:
        return upArrow;
    default:
        return std::nullopt;
    }
}

} // namespace orvane::platform
