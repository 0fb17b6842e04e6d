#pragma once
// Reads property lists of the old-style text form (OpenStep): dictionaries `{ key = value; }`,
// arrays `( a, b )`, quoted strings with backslash escapes, unquoted strings of letters, digits
// and `_$/:.-`, `<0a1b>` data, and `/* */` and `//` comments. The form has no numbers, booleans
// nor dates: they are text there, and are read as text. Bundle reads every such Info.plist
// through it, within the limits it sets the other forms.

#include "platform/PropertyListGuard.h"

#include <QByteArrayView>
#include <QVariantMap>
#include <optional>

namespace orvane::platform {

class OpenStepPropertyList {
public:
    OpenStepPropertyList() = delete;

    // Whether a text list is in this form rather than XML: its first character other than white
    // space is there and is not '<'.
    static bool isOpenStep(QByteArrayView utf8);
    // The root dictionary of a list in UTF-8: strings, data, lists and dictionaries, a key
    // repeated keeping its last value. None when the text is malformed or not UTF-8, the root is
    // no dictionary, or a value lies more than `limits.maxDepth` levels below it, or there are
    // more values (keys included) or bytes of text and data than the limits allow.
    static std::optional<QVariantMap> read(QByteArrayView utf8, const PropertyListGuard::Limits& limits);
};

} // namespace orvane::platform
