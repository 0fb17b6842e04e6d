/*
 * Converts a wheel source to its stored text and back.
 */
#include "OrvaneCore/quick/WheelSource.h"

#include "platform/text/UUIDText.h"

namespace orvane {

QString WheelSource::storageValue() const {
    return groupID ? platform::UUIDText::write(*groupID) : QStringLiteral("favorites");
}

WheelSource WheelSource::fromStorage(const std::optional<QString>& text) {
    if (!text)
        return favorites();
    // "favorites" is no UUID text, so it needs no test of its own and reaches the last return.
    if (const std::optional<QUuid> id = platform::UUIDText::read(*text))
        return group(*id);
    return favorites();
}

} // namespace orvane
