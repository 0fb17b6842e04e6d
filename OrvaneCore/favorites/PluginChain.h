#pragma once
// A named, coloured list of effect plug-ins that the user inserts into the selected track in one
// go. A value, copied between the chain store, its editor, the panels and the insertion centre.

#include "OrvaneCore/favorites/ChainColor.h"
#include "OrvaneCore/favorites/PluginChainItem.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace orvane {

struct PluginChain {
    using Item = PluginChainItem;

    QUuid id{};
    QString name{};
    std::optional<QString> symbol{};   // SF Symbols name; none: the default symbol
    std::optional<ChainColor> color{}; // none: purple
    QList<Item> items{};               // in insertion order

    bool operator==(const PluginChain&) const = default;
};

} // namespace orvane
