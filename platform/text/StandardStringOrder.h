#pragma once
// The plain, locale-free order of texts that settings are written in (sorted arrays of names
// and keys): Unicode scalar values of the canonically composed texts, compared one by one, so
// "A" comes before "a" before "b" and an accent written in two scalars sorts as one.

#include <QList>
#include <QString>
#include <QStringList>

namespace orvane::platform {

class StandardStringOrder {
public:
    StandardStringOrder() = delete;

    static QStringList sorted(QStringList texts);
    // The form a text is compared in: comparing two keys as lists orders their texts. For sorting
    // many records by one text each.
    static QList<uint> sortKey(const QString& text);
    static bool lessThan(const QString& a, const QString& b) { return sortKey(a) < sortKey(b); }
};

} // namespace orvane::platform
