#pragma once
// A named, coloured list of effect plug-ins that the user inserts into the selected track in one
// go. A value, copied between the chain store, its editor, the panels and the insertion centre.

#include "OrvaneCore/favorites/ChainColor.h"
#include "OrvaneCore/favorites/PluginChainItem.h"

#include <QColor>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>

namespace orvane {

struct PluginChain {
    using Item = PluginChainItem;

    static inline const QString defaultSymbol = QStringLiteral("link");
    // The 14 symbols offered for a chain, in the picker's order; a stored symbol need not be one.
    static const QStringList& symbolChoices();

    QUuid id{};
    QString name{};
    std::optional<QString> symbol{};   // SF Symbols name; none: the default symbol
    std::optional<ChainColor> color{}; // none: purple
    QList<Item> items{};               // in insertion order

    bool operator==(const PluginChain&) const = default;

    QString displaySymbol() const { return symbol.value_or(defaultSymbol); }
    QColor tint() const { return color.value_or(ChainColor::purple).color(); }

    // Its object in the chains file: "symbol" and "color" only when present, ids in upper case.
    QJsonObject toJson() const;
    // Strict: "id", "name" and "items" required, a null "symbol" or "color" absent, other keys
    // ignored. None for any other deviation (a wrong type, a bad id, an unknown colour).
    static std::optional<PluginChain> fromJson(const QJsonValue& json);
};

} // namespace orvane
