#pragma once
// A key-down as the floating panels read it: the macOS virtual key code and the modifiers as a
// Carbon mask (Option is Alt, Command is Meta). Caps Lock, NumLock and the keypad flag are no
// modifiers. The quick panel and the wheel decide from it what a key does.

#include "platform/HotKeys.h"

#include <QtGlobal>
#include <optional>

class QKeyEvent;

namespace orvane {

struct KeyPress {
    static constexpr quint32 command = platform::HotKeys::cmdKey;
    static constexpr quint32 shift = platform::HotKeys::shiftKey;
    static constexpr quint32 option = platform::HotKeys::optionKey;
    static constexpr quint32 control = platform::HotKeys::controlKey;

    std::optional<quint16> keyCode{}; // none for a key without a code of platform::MacKeyCodes
    quint32 modifiers = 0;

    bool operator==(const KeyPress&) const = default;

    static KeyPress of(const QKeyEvent& event);
};

} // namespace orvane
