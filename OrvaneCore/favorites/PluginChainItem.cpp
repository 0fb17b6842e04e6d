/*
 * Converts one chain item to and from a flat JSON object of four strings. Reading checks all the
 * types before it parses the id, and never returns a partly filled item.
 */
#include "OrvaneCore/favorites/PluginChainItem.h"

#include "platform/text/UUIDText.h"

namespace orvane {

QJsonObject PluginChainItem::toJson() const {
    return {{"id", platform::UUIDText::write(id)},
            {"componentKey", componentKey},
            {"name", name},
            {"manufacturer", manufacturer}};
}

std::optional<PluginChainItem> PluginChainItem::fromJson(const QJsonValue& json) {
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    const QJsonValue id = object.value("id");
    const QJsonValue componentKey = object.value("componentKey");
    const QJsonValue name = object.value("name");
    const QJsonValue manufacturer = object.value("manufacturer");
    // value() gives undefined for a missing key, so this one test covers absent and mistyped
    // members. Empty strings pass, except for the id, which must still parse as a UUID.
    if (!id.isString() || !componentKey.isString() || !name.isString() || !manufacturer.isString())
        return std::nullopt;
    const std::optional<QUuid> uuid = platform::UUIDText::read(id.toString());
    if (!uuid)
        return std::nullopt;
    return PluginChainItem{.id = *uuid,
                           .componentKey = componentKey.toString(),
                           .name = name.toString(),
                           .manufacturer = manufacturer.toString()};
}

} // namespace orvane
