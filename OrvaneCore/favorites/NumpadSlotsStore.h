#pragma once
// The ten number-pad slots: a plug-in on each keypad digit, kept in the user defaults
// ("numpadSlots", "numpadGlobalHotKeys"), and the Control + keypad digit global hot keys that
// run `trigger` with the digit. One app-wide instance on the main thread; the number-pad bar,
// the wheel, the quick panel and the plug-in menus read and change it.

#include "OrvaneCore/favorites/HotKeyManager.h"
#include "OrvaneCore/favorites/NumpadSlot.h"
#include "OrvaneCore/favorites/UnreadableStoredValue.h"
#include "platform/UserDefaults.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace orvane {

class AudioPlugin;

class NumpadSlotsStore : public QObject {
    Q_OBJECT

public:
    using Slot = NumpadSlot;
    using Trigger = std::function<void(int digit)>;

    static inline const QString slotsDefaultsKey = QStringLiteral("numpadSlots");
    static inline const QString globalHotKeysDefaultsKey = QStringLiteral("numpadGlobalHotKeys");

    // The order of the hot keys and of the number-pad bar: 1 to 9, then 0.
    static const QList<int>& digits();
    // Each digit's keypad key code.
    static const QMap<int, quint16>& keyCodes();
    // The digit of a keypad key code; none for any other code.
    static std::optional<int> digitForKeyCode(quint16 keyCode);

    // Reads the stored slots once, whole or not at all; slot data that does not decode gives no
    // slots and is kept aside before the first save over it, with a line in `journal`. Writes
    // nothing and registers no hot key.
    NumpadSlotsStore(platform::UserDefaults& defaults, HotKeyManager& hotKeys, UnreadableStoredValue::Journal journal,
                     QObject* parent = nullptr);

    static NumpadSlotsStore& shared();
    static std::unique_ptr<NumpadSlotsStore> makeShared();

    // By digit; stored numbers outside 0–9 are kept and written back, though nothing shows them.
    const QMap<qint64, Slot>& assignedSlots() const { return slots_; }
    std::optional<Slot> slot(qint64 digit) const;
    // The digit whose slot holds the plug-in's component key.
    std::optional<qint64> digit(const AudioPlugin& plugin) const;

    // Outside 0–9 nothing happens. Empties any other digit holding the key, fills this one
    // (replacing what it held) and saves.
    void assign(const QString& componentKey, const QString& name, qint64 digit);
    void assign(const AudioPlugin& plugin, qint64 digit);
    // An empty digit writes nothing.
    void clear(qint64 digit);
    void clear(const AudioPlugin& plugin);
    // Writes the slots as compact JSON, digits in decimal as member names.
    void save();

    bool globalHotKeysEnabled() const { return globalHotKeysEnabled_; }
    // Always writes the value and refreshes the hot keys; notifies only on a change.
    void setGlobalHotKeysEnabled(bool enabled);
    // The digits whose hot key the system refused at the last refresh, in registration order.
    const QList<int>& unavailableGlobalDigits() const { return unavailableGlobalDigits_; }
    const QList<quint32>& hotKeyIDs() const { return hotKeyIDs_; }
    void setTrigger(Trigger trigger) { trigger_ = std::move(trigger); }
    // Releases every hot key of the last refresh, then, when enabled, registers Control with each
    // digit's keypad key, whether or not the digit has a slot.
    void refreshGlobalHotKeys();

signals:
    void slotsChanged();
    void globalHotKeysEnabledChanged();
    void unavailableGlobalDigitsChanged();

private:
    void setSlots(const QMap<qint64, Slot>& updated);

    platform::UserDefaults& defaults_;
    HotKeyManager& hotKeys_;
    UnreadableStoredValue unreadableSlots_;
    QMap<qint64, Slot> slots_;
    bool globalHotKeysEnabled_;
    QList<int> unavailableGlobalDigits_;
    QList<quint32> hotKeyIDs_;
    Trigger trigger_;
};

} // namespace orvane
