#pragma once
// One row of the quick search: a plug-in family or an effect chain. Its id names the row across
// refreshes of the list: "plugin:" and the family key, or "chain:" and the chain's UUID text.

#include "OrvaneCore/favorites/PluginChain.h"
#include "OrvaneCore/model/PluginFamily.h"

#include <QString>
#include <variant>

namespace orvane {

struct QuickItem {
    std::variant<PluginFamily, PluginChain> value;

    bool operator==(const QuickItem&) const = default;

    const PluginFamily* family() const { return std::get_if<PluginFamily>(&value); }
    const PluginChain* chain() const { return std::get_if<PluginChain>(&value); }
    QString id() const;
};

} // namespace orvane
