#pragma once
// One number-pad slot (`NumpadSlotsStore::Slot`): the plug-in put on a keypad digit, by its
// component key, with the name it had when it was put there.

#include <QString>

namespace orvane {

struct NumpadSlot {
    QString componentKey;
    QString name;

    bool operator==(const NumpadSlot&) const = default;
};

} // namespace orvane
