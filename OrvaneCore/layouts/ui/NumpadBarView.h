#pragma once
// The number-pad bar: a header with the label (and, in the regular style, the hint and the
// global hot-key switch) over ten tiles 1…9, 0 sharing the width. The tiles are made again
// whenever a slot or the plug-in it names changes; the host calls refresh() when "touchMode"
// changes.

#include "OrvaneCore/favorites/NumpadSlot.h"
#include "OrvaneCore/layouts/NumpadBarLook.h"
#include "OrvaneCore/model/AudioPlugin.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

class QCheckBox;
class QHBoxLayout;
class QLabel;

namespace orvane {

class FavoritesStore;
class NumpadSlotTileView;
class NumpadSlotsStore;
class PluginLibrary;
class ThumbnailStore;

namespace platform {
class ElidedLabel;
class UserDefaults;
} // namespace platform

class NumpadBarView : public QWidget {
    Q_OBJECT

public:
    using InsertSlot = std::function<bool(int digit, const std::function<void(const AudioPlugin&)>& willInsert)>;

    // A null member stands for the shared instance.
    struct Collaborators {
        NumpadSlotsStore* store = nullptr;
        FavoritesStore* favorites = nullptr;
        ThumbnailStore* thumbnails = nullptr;
        platform::UserDefaults* defaults = nullptr;
        // Unset: the slot's plug-in through the shared insertion centre, with the shared toasts.
        InsertSlot insertSlot{};
        // Unset: the display name of Orvane::driver().
        std::function<QString()> dawName{};
    };

    // The shared stores, the shared insertion centre and the current driver.
    NumpadBarView(PluginLibrary& library, NumpadBarStyle style, std::function<void()> onActivate = {},
                  QWidget* parent = nullptr);
    NumpadBarView(PluginLibrary& library, NumpadBarStyle style, std::function<void()> onActivate,
                  Collaborators collaborators, QWidget* parent = nullptr);

    NumpadBarStyle style() const { return style_; }
    // The tiles in bar order: 1…9, then 0.
    const QList<NumpadSlotTileView*>& tiles() const { return tiles_; }
    QCheckBox* globalSwitch() const { return globalSwitch_; }
    platform::ElidedLabel* hint() const { return hint_; }
    QLabel* warningLabel() const { return warning_; }

public slots:
    // Reads the slots, the library and "touchMode" again and makes the tiles anew when any
    // slot, its plug-in or the mode changed.
    void refresh();

private:
    void refreshSwitch();

    PluginLibrary& library_;
    NumpadBarStyle style_;
    std::function<void()> onActivate_;
    NumpadSlotsStore& store_;
    FavoritesStore& favorites_;
    ThumbnailStore& thumbnails_;
    platform::UserDefaults& defaults_;
    InsertSlot insertSlot_;
    std::function<QString()> dawName_;
    QHBoxLayout* tileRow_;
    platform::ElidedLabel* hint_ = nullptr;
    QCheckBox* globalSwitch_ = nullptr;
    QLabel* warning_ = nullptr;
    QList<NumpadSlotTileView*> tiles_;
    // What the tiles show: most library changes (a keystroke in the search) leave it alike.
    struct Shown {
        bool touchMode;
        QList<std::pair<std::optional<NumpadSlot>, std::optional<AudioPlugin>>> assigned;
        bool operator==(const Shown&) const = default;
    };
    std::optional<Shown> shown_;
};

} // namespace orvane
