#pragma once
// Identifiers as text, the way the stored files and drag payloads spell them: the canonical
// upper-case 8-4-4-4-12 form, read back in either case and never with braces.

#include <QString>
#include <QStringView>
#include <QUuid>

#include <optional>

namespace orvane::platform {

class UUIDText {
public:
    UUIDText() = delete;

    // "0F8FAD5B-D9CB-469F-A165-70867728950E".
    static QString write(const QUuid& id);
    // Exactly 36 characters: hexadecimal digits of either case in groups of 8-4-4-4-12.
    static std::optional<QUuid> read(QStringView text);
};

} // namespace orvane::platform
