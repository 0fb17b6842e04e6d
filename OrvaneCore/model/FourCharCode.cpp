/*
 * Converts between four-character codes and text through the platform's Mac OS Roman routines, and
 * adds a table that turns type constant names into codes.
 */
#include "OrvaneCore/model/FourCharCode.h"

#include "platform/text/MacRomanEncoding.h"
#include "platform/text/TextTrimming.h"

#include <QHash>

namespace orvane {

namespace {

// Keys must be lower case, because auTypeCode() lower-cases the text before looking it up.
const QHash<QString, QString>& typeConstantCodes() {
    static const QHash<QString, QString> table = {
        {"kaudiounittype_musicdevice", "aumu"},      {"kaudiounittype_effect", "aufx"},
        {"kaudiounittype_musiceffect", "aumf"},      {"kaudiounittype_midiprocessor", "aumi"},
        {"kaudiounittype_generator", "augn"},        {"kaudiounittype_mixer", "aumx"},
        {"kaudiounittype_panner", "aupn"},           {"kaudiounittype_formatconverter", "aufc"},
        {"kaudiounittype_offlineeffect", "auol"},    {"kaudiounittype_output", "auou"},
        {"kaudiounittype_remoteeffect", "aurx"},     {"kaudiounittype_remotemusiceffect", "aurm"},
        {"kaudiounittype_remoteinstrument", "auri"}, {"kaudiounittype_remotegenerator", "aurg"},
    };
    return table;
}

} // namespace

std::optional<quint32> fourCharCode(QStringView text) {
    return platform::MacRomanEncoding::fourCharCode(text);
}

// Four characters are tried first, exactly as given. "kAudioUnitType_Effect" is too long for that,
// so it is lower-cased, found as "aufx" and gives 0x61756678. Trimming serves the name lookup
// only: " aufx " gives none.
std::optional<quint32> auTypeCode(QStringView text) {
    if (const std::optional<quint32> code = fourCharCode(text))
        return code;
    const auto found = typeConstantCodes().constFind(platform::TextTrimming::trimWhitespaceAndNewlines(text).toLower());
    if (found == typeConstantCodes().constEnd())
        return std::nullopt;
    return fourCharCode(*found);
}

QString fourCharString(quint32 code) {
    return platform::MacRomanEncoding::fourCharString(code);
}

} // namespace orvane
