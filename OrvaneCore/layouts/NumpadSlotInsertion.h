#pragma once
// The insertion of a number-pad slot's plug-in, as its global key, its tile and the wheel ask for
// it: a toast for an empty slot or a plug-in gone from the library, else the insertion.

#include "OrvaneCore/model/AudioPlugin.h"

#include <functional>

namespace orvane {

class InsertionCenter;
class NumpadSlotsStore;
class PluginLibrary;
class ToastController;

class NumpadSlotInsertion {
public:
    NumpadSlotInsertion(NumpadSlotsStore& numpad, const PluginLibrary& library, ToastController& toasts,
                        InsertionCenter& insertions);

    // Hands the digit's plug-in to `willInsert`, then inserts it; true when an insertion was asked for.
    bool insert(int digit, const std::function<void(const AudioPlugin&)>& willInsert = {}) const;

private:
    NumpadSlotsStore& numpad_;
    const PluginLibrary& library_;
    ToastController& toasts_;
    InsertionCenter& insertions_;
};

} // namespace orvane
