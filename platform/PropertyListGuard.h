#pragma once
// Checks a property list from outside before libplist parses it. libplist recurses once per
// nesting level, copies a binary list's shared object at every reference to it and asserts that
// no key holds U+0000, so a small crafted file could exhaust the stack or the memory, or abort.
// Bundle reads every Info.plist through it.

#include <QByteArrayView>
#include <QtGlobal>

namespace orvane::platform {

class PropertyListGuard {
public:
    PropertyListGuard() = delete;

    struct Limits {
        int maxDepth = 0;
        quint64 maxValues = 0;        // values, once every shared object of a binary list is copied
        quint64 maxExpandedBytes = 0; // bytes of the strings, keys and data, copied likewise
    };

    // Whether no value lies more than `maxDepth` levels below the root, the list stays within the
    // other limits once read, and no string or key holds U+0000. A binary list whose structure
    // cannot be followed (bad trailer, offsets, lengths or references, a cycle, a key that is no
    // string) fails.
    static bool allows(QByteArrayView bytes, const Limits& limits);
};

} // namespace orvane::platform
