#pragma once
// Four-character codes of Audio Units (type, subtype, manufacturer): four Mac OS Roman bytes in
// an unsigned 32-bit value, the first character in the most significant byte. Read from bundle
// texts by the scanner and the plug-in record, written back for messages and keys.

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <optional>

namespace orvane {

// The code of a text of exactly four Mac OS Roman bytes; none otherwise (no trimming, case kept).
std::optional<quint32> fourCharCode(QStringView text);

// A type code from either its four characters or the name of an Audio Unit type constant
// ("kAudioUnitType_Effect" gives aufx; trimmed and compared lower-cased); none otherwise.
std::optional<quint32> auTypeCode(QStringView text);

// The code's four bytes as Mac OS Roman text ("aufx"); every code decodes.
QString fourCharString(quint32 code);

} // namespace orvane
