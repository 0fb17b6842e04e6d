#pragma once
// Mac OS Roman, the 8-bit encoding in which Audio Unit four-character codes are written.
// Qt has no codec for it, so the table is our own (Apple's mapping, with the euro sign at 0xDB).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <optional>

namespace orvane::platform {

class MacRomanEncoding {
public:
    MacRomanEncoding() = delete;

    // The bytes of `text`, one per character, or none when a character has no byte in the encoding.
    static std::optional<QByteArray> encode(QStringView text);
    // Every byte stands for a character, so any bytes decode.
    static QString decode(QByteArrayView bytes);

    // A four-character code: the four bytes of `text`, the first in the most significant byte;
    // none unless the text encodes to exactly four bytes.
    static std::optional<quint32> fourCharCode(QStringView text);
    // The code's four bytes as text.
    static QString fourCharString(quint32 code);
};

} // namespace orvane::platform
