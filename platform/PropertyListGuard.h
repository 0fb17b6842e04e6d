#pragma once
// Checks a property list from outside before libplist parses it. libplist recurses once per
// nesting level, and copies a binary list's shared object at every reference to it, so a small
// crafted file could exhaust the stack or expand without end. Bundle reads every Info.plist
// through it.

#include <QByteArrayView>
#include <QtGlobal>

namespace orvane::platform {

class PropertyListGuard {
public:
    PropertyListGuard() = delete;

    // Whether no value lies more than `maxDepth` levels below the root and, once every shared
    // object of a binary list is copied, the list holds at most `maxNodes` values. A binary list
    // whose structure cannot be followed (bad trailer, offsets or references, a cycle) fails.
    static bool allows(QByteArrayView bytes, int maxDepth, quint64 maxNodes);
};

} // namespace orvane::platform
