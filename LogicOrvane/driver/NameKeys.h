#pragma once
// The keys of candidate names that bestNameMatchIndex compares (each name's key and its key
// without parenthesised parts), made once for candidates that are matched many times.

#include <QStringList>

namespace orvane::logic {

struct NameKeys {
    explicit NameKeys(const QStringList& names);
    // With the names' keys already made.
    NameKeys(const QStringList& names, QStringList namesKeys);

    QStringList keys;
    QStringList strippedKeys;
};

} // namespace orvane::logic
