/*
 * Resolves a digit in two steps, slot and then library plug-in, and ends with a toast at the first
 * one that finds nothing. The four collaborators are held by reference, so they must outlive this
 * object.
 */
#include "OrvaneCore/layouts/NumpadSlotInsertion.h"

#include "OrvaneCore/favorites/NumpadSlotsStore.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/services/ToastController.h"
#include "family/French.h"

namespace orvane {

NumpadSlotInsertion::NumpadSlotInsertion(NumpadSlotsStore& numpad, const PluginLibrary& library,
                                         ToastController& toasts, InsertionCenter& insertions)
    : numpad_(numpad), library_(library), toasts_(toasts), insertions_(insertions) {}

bool NumpadSlotInsertion::insert(int digit, const std::function<void(const AudioPlugin&)>& willInsert) const {
    const std::optional<NumpadSlotsStore::Slot> slot = numpad_.slot(digit);
    if (!slot) {
        toasts_.show(ToastStyle::warning, QStringLiteral("Pavé numérique %1 : emplacement vide").arg(digit));
        return false;
    }
    const std::optional<AudioPlugin> plugin = library_.plugin(slot->componentKey);
    if (!plugin) {
        toasts_.show(ToastStyle::error, QStringLiteral("Pavé numérique %1 : %2 est introuvable (désinstallé ?)")
                                            .arg(digit)
                                            .arg(French::quoted(slot->name)));
        return false;
    }
    // Runs before the insertion and only once both lookups have succeeded; the test matters
    // because calling an empty std::function throws.
    if (willInsert)
        willInsert(*plugin);
    insertions_.insert(*plugin);
    // True says that the request was passed on, not that the insertion succeeded.
    return true;
}

} // namespace orvane
