/*
 * Converts a Qt key event into a key code and a mask built from four modifier flags. Other Qt
 * flags are dropped, so handlers can compare the mask exactly and read 0 as none of the four held.
 */
#include "OrvaneCore/quick/KeyPress.h"

#include "platform/MacKeyCodes.h"

#include <QKeyEvent>

namespace orvane {

KeyPress KeyPress::of(const QKeyEvent& event) {
    const Qt::KeyboardModifiers held = event.modifiers();
    quint32 modifiers = 0;
    if (held.testFlag(Qt::ShiftModifier))
        modifiers |= shift;
    if (held.testFlag(Qt::AltModifier))
        modifiers |= option;
    if (held.testFlag(Qt::ControlModifier))
        modifiers |= control;
    if (held.testFlag(Qt::MetaModifier))
        modifiers |= command;
    return {platform::MacKeyCodes::of(event), modifiers};
}

} // namespace orvane
