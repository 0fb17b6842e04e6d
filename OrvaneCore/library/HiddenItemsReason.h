#pragma once
// Why a plug-in or a family is left out of the library's lists (`HiddenItemsStore::Reason`):
// its type or manufacturer is hidden, it was hidden by hand, or the UAD profile hid it. The
// card shows its label; unhiding by reason removes exactly that cause.

#include "OrvaneCore/model/PluginType.h"

#include <QString>

namespace orvane {

struct HiddenItemsReason {
    enum class Kind { type, manufacturer, plugin, uadProfile };

    Kind kind = Kind::plugin;
    PluginType hiddenType = PluginType::unknown; // for Kind::type
    QString manufacturerName;                    // for Kind::manufacturer

    static HiddenItemsReason type(PluginType hidden) { return {Kind::type, hidden, {}}; }
    static HiddenItemsReason manufacturer(const QString& name) {
        return {Kind::manufacturer, PluginType::unknown, name};
    }
    static HiddenItemsReason plugin() { return {Kind::plugin, PluginType::unknown, {}}; }
    static HiddenItemsReason uadProfile() { return {Kind::uadProfile, PluginType::unknown, {}}; }

    bool operator==(const HiddenItemsReason&) const = default;

    // The type's label is the current driver's.
    QString label() const;
};

} // namespace orvane
