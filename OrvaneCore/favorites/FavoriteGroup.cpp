/*
 * Converts a favourites group to JSON and back, strictly on reading. fromJson() checks the
 * required fields first, then passes the optional ones to readOptional(), and a single bad field
 * rejects the whole group, so no half-read group is returned.
 */
#include "OrvaneCore/favorites/FavoriteGroup.h"

#include "platform/text/UUIDText.h"

#include <QJsonArray>

namespace orvane {

namespace {

std::optional<QUuid> readID(const QJsonValue& json) {
    if (!json.isString())
        return std::nullopt;
    return platform::UUIDText::read(json.toString());
}

// An empty array reads as an empty list, while one element that is not a string rejects the whole
// array.
std::optional<QStringList> readStrings(const QJsonValue& json) {
    if (!json.isArray())
        return std::nullopt;
    QStringList strings;
    for (const QJsonValue& element : json.toArray()) {
        if (!element.isString())
            return std::nullopt;
        strings.append(element.toString());
    }
    return strings;
}

// Missing and null are absent; anything else must read.
template <typename T>
bool readOptional(const QJsonObject& object, const QString& key, std::optional<T>& field,
                  std::optional<T> (*read)(const QJsonValue&)) {
    // The result tells whether reading may go on, not whether a value was found: null gives true
    // with `field` left empty, a number under "parentID" gives false.
    const QJsonValue json = object.value(key);
    if (json.isUndefined() || json.isNull())
        return true;
    field = read(json);
    return field.has_value();
}

} // namespace

QJsonObject FavoriteGroup::toJson() const {
    QJsonObject json{{"id", platform::UUIDText::write(id)}, {"name", name}, {"keys", QJsonArray::fromStringList(keys)}};
    if (parentID)
        json.insert("parentID", platform::UUIDText::write(*parentID));
    // An empty order is still written, as [], and so stays distinct from no order.
    if (customOrder)
        json.insert("customOrder", QJsonArray::fromStringList(*customOrder));
    return json;
}

std::optional<FavoriteGroup> FavoriteGroup::fromJson(const QJsonValue& json) {
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    // A missing key yields an undefined value, which fails the same type checks as a wrong one.
    const std::optional<QUuid> id = readID(object.value("id"));
    const QJsonValue name = object.value("name");
    const std::optional<QStringList> keys = readStrings(object.value("keys"));
    if (!id || !name.isString() || !keys)
        return std::nullopt;
    FavoriteGroup group{.id = *id, .name = name.toString(), .keys = *keys};
    if (!readOptional(object, "parentID", group.parentID, &readID) ||
        !readOptional(object, "customOrder", group.customOrder, &readStrings))
        return std::nullopt;
    return group;
}

} // namespace orvane
