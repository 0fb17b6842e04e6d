#pragma once
// The "Masqué" mark of a hidden plug-in or family on cards and rows; a click removes the cause
// of the hiding (the type, the maker, the hand-made hiding or the UAD profile's).

#include "OrvaneCore/cards/CapsuleLabel.h"
#include "OrvaneCore/library/HiddenItemsStore.h"
#include "OrvaneCore/model/AudioPlugin.h"
#include "OrvaneCore/model/PluginFamily.h"

#include <optional>

namespace orvane {

struct HiddenBadge {
    AudioPlugin plugin{};
    HiddenItemsStore::Reason reason{};
    bool compact = false;
    std::optional<PluginFamily> family{};

    // The crossed eye alone when compact.
    CapsuleLabel label() const;
    QString help() const;
    // The whole family when there is one, else the plug-in.
    void click(HiddenItemsStore& hidden = HiddenItemsStore::shared()) const;
};

} // namespace orvane
