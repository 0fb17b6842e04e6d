#pragma once
// One line of a chain's insertion order as the editor draws it: the position, the type symbol,
// the name and maker (the library plug-in's, else the item's own with "· non installé"), and
// which of the move buttons can be used.

#include "OrvaneCore/favorites/PluginChainItem.h"
#include "OrvaneCore/model/AudioPlugin.h"
#include "OrvaneCore/model/PluginType.h"

#include <QString>
#include <optional>

namespace orvane {

struct ChainItemRowContent {
    int index = 0;
    int count = 0;
    PluginChainItem item{};
    std::optional<AudioPlugin> plugin{}; // none: not installed

    static QString missingMark() { return QStringLiteral("· non installé"); }
    static QString upHelp() { return QStringLiteral("Monter"); }
    static QString downHelp() { return QStringLiteral("Descendre"); }
    static QString removeHelp() { return QStringLiteral("Retirer de la chaîne"); }

    QString positionText() const { return QString::number(index + 1); }
    PluginType type() const { return plugin ? plugin->effectiveType() : PluginType(PluginType::effect); }
    QString name() const { return plugin ? plugin->name : item.name; }
    QString manufacturer() const { return plugin ? plugin->manufacturer : item.manufacturer; }
    bool isMissing() const { return !plugin.has_value(); }
    bool canMoveUp() const { return index > 0; }
    bool canMoveDown() const { return index < count - 1; }
};

} // namespace orvane
