#pragma once
// Reads property lists of the plain form writers produce (an Info.plist as Xcode or libplist
// writes it) in one pass over their bytes, straight into Qt values. Anything outside that form is
// declined and left to libplist, which then decides; what is read equals libplist's reading of
// the same bytes. Bundle tries it first on every Info.plist, since a scan reads thousands of them.

#include <QByteArrayView>
#include <QVariantMap>
#include <optional>

namespace orvane::platform {

class PlainPropertyList {
public:
    PlainPropertyList() = delete;

    // The root dictionary of an XML list in UTF-8, with no value more than `maxDepth` levels
    // below it. None (declined, not refused) for anything else: a root of another kind; markup
    // other than the values' tags, comments, processing instructions and a DOCTYPE without
    // internal subset before the root; character references or entities other than the five
    // predefined ones; data and date values; numbers in another form than plain decimal; keys
    // repeated or out of place; text after the list; U+0000 anywhere.
    static std::optional<QVariantMap> readXml(QByteArrayView utf8, int maxDepth);

    // The root dictionary of a binary list that PropertyListGuard allows with that depth. None
    // (declined) for anything but booleans, integers of up to 8 bytes, reals, non-empty UTF-16
    // texts without surrogates, ASCII texts, arrays, and dictionaries with text keys, each key
    // once; offsets and references of another size than 1, 2, 4 or 8 bytes; an object that does
    // not fit before the offset table.
    static std::optional<QVariantMap> readBinary(QByteArrayView bytes, int maxDepth);
};

} // namespace orvane::platform
