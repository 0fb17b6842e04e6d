/*
 * Writes identifiers in a single spelling and checks a text's shape before Qt parses it.
 */
#include "platform/text/UUIDText.h"

namespace orvane::platform {

QString UUIDText::write(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> UUIDText::read(QStringView text) {
    if (text.size() != 36) {
        return std::nullopt;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (dash ? c != u'-' : !hex) {
            return std::nullopt;
        }
    }
    // fromString() reports failure as a null id, so the checks above are what tell malformed text
    // from a valid all-zero identifier.
    return QUuid::fromString(text);
}

} // namespace orvane::platform
