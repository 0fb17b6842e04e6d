#pragma once
// One of the user's named folders of favourites. Groups nest through `parentID` only; the store
// keeps them in one flat list. A value, copied between the sidebar, the library and the panels.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>

namespace orvane {

struct FavoriteGroup {
    QUuid id{};
    QString name{};
    std::optional<QUuid> parentID{}; // none at the top level
    QStringList keys{};              // component keys filed directly here, in filing order
    std::optional<QStringList> customOrder{};

    bool operator==(const FavoriteGroup&) const = default;

    // "id", "name", "keys", and "parentID" and "customOrder" only when present; ids in upper case.
    QJsonObject toJson() const;
    // "id", "name" and "keys" are required; a null "parentID" or "customOrder" is absent; other
    // keys are ignored. None when a field is missing or of the wrong type.
    static std::optional<FavoriteGroup> fromJson(const QJsonValue& json);
};

} // namespace orvane
