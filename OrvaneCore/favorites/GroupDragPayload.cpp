/*
 * Both directions use the same prefix constant and the same UUID helper, so the written and the
 * accepted form stay in step.
 */
#include "OrvaneCore/favorites/GroupDragPayload.h"

#include "platform/text/UUIDText.h"

namespace orvane {

QString GroupDragPayload::make(const QUuid& groupID) {
    return prefix + platform::UUIDText::write(groupID);
}

std::optional<QUuid> GroupDragPayload::parse(QStringView text) {
    if (!text.startsWith(prefix, Qt::CaseSensitive))
        return std::nullopt;
    return platform::UUIDText::read(text.mid(prefix.size()));
}

} // namespace orvane
