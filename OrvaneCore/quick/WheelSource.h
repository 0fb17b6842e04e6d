#pragma once
// Which favourites list the wheel shows: all favourites, or one favourite group by its id.
// Remembered under "wheelLastSource" as "favorites" or the group's upper-case UUID text.

#include <QString>
#include <QUuid>
#include <optional>

namespace orvane {

struct WheelSource {
    std::optional<QUuid> groupID{}; // none: all favourites

    static WheelSource favorites() { return {}; }
    static WheelSource group(const QUuid& id) { return {id}; }

    bool isFavorites() const { return !groupID; }
    bool operator==(const WheelSource&) const = default;

    QString storageValue() const;
    // A UUID text gives its group; nothing, "favorites" and any other text the favourites.
    static WheelSource fromStorage(const std::optional<QString>& text);
};

} // namespace orvane
