/*
 * Converts a chain to and from its JSON object, leaving each item to PluginChainItem. Writing
 * omits an unset symbol or colour; reading checks the required members first, then the optional
 * ones, then the items, and gives up at the first that does not fit. Because JsonRecordList
 * refuses a list with one bad record, a single faulty item makes the whole stored list unreadable.
 */
#include "OrvaneCore/favorites/PluginChain.h"

#include "platform/text/UUIDText.h"

#include <QJsonArray>

namespace orvane {

const QStringList& PluginChain::symbolChoices() {
    static const QStringList choices = {
        "link",      "mic.fill",  "music.mic",           "drum.fill",   "guitars.fill",
        "pianokeys", "waveform",  "slider.horizontal.3", "dial.medium", "speaker.wave.3.fill",
        "sparkles",  "bolt.fill", "flame.fill",          "star.fill",
    };
    return choices;
}

QJsonObject PluginChain::toJson() const {
    QJsonArray itemObjects;
    for (const Item& item : items)
        itemObjects.append(item.toJson());
    QJsonObject json{{"id", platform::UUIDText::write(id)}, {"name", name}, {"items", itemObjects}};
    if (symbol)
        json.insert("symbol", *symbol);
    if (color)
        json.insert("color", color->rawValue());
    return json;
}

std::optional<PluginChain> PluginChain::fromJson(const QJsonValue& json) {
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    const QJsonValue id = object.value("id");
    const QJsonValue name = object.value("name");
    const QJsonValue itemObjects = object.value("items");
    if (!id.isString() || !name.isString() || !itemObjects.isArray())
        return std::nullopt;
    const std::optional<QUuid> uuid = platform::UUIDText::read(id.toString());
    if (!uuid)
        return std::nullopt;
    PluginChain chain{.id = *uuid, .name = name.toString()};

    // For both optional members, absent and null mean unset, while another type refuses the chain:
    // "symbol": null loads, "symbol": 3 does not. A null is not written back, since toJson()
    // leaves the member out.
    const QJsonValue symbol = object.value("symbol");
    if (symbol.isString())
        chain.symbol = symbol.toString();
    else if (!symbol.isUndefined() && !symbol.isNull())
        return std::nullopt;
    const QJsonValue color = object.value("color");
    if (color.isString()) {
        // A text that names no known colour is refused instead of falling back to the default
        // tint.
        chain.color = ChainColor::fromRaw(color.toString());
        if (!chain.color)
            return std::nullopt;
    } else if (!color.isUndefined() && !color.isNull()) {
        return std::nullopt;
    }

    // Appending in array order keeps the insertion order; an empty array gives a valid chain
    // without items.
    for (const QJsonValue& itemObject : itemObjects.toArray()) {
        std::optional<Item> item = Item::fromJson(itemObject);
        if (!item)
            return std::nullopt;
        chain.items.append(std::move(*item));
    }
    return chain;
}

} // namespace orvane
