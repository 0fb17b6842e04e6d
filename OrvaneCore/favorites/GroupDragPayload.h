#pragma once
// The text by which a favourite group travels in the sidebar's drag and drop: a fixed prefix and
// the group's id. The drop target reads it back and moves the group.

#include <QString>
#include <QStringView>
#include <QUuid>
#include <optional>

namespace orvane {

class GroupDragPayload {
public:
    GroupDragPayload() = delete;

    static inline const QString prefix = QStringLiteral("favorite-group:");

    static QString make(const QUuid& groupID);
    // The id after the exact prefix; none for another prefix or a malformed id.
    static std::optional<QUuid> parse(QStringView text);
};

} // namespace orvane
