#pragma once
// One manufacturer spelling filed under another, by the user or by the matching's evidence.
// The matching report lists them, the manufacturer groups are built from them, and the
// library writes one journal line for each.

#include <QHashFunctions>
#include <QString>
#include <QStringList>

namespace orvane {

struct ManufacturerAlias {
    // The spelling as the plug-ins write it.
    QString from{};
    // The manufacturer key of `from`; identifies the alias.
    QString fromKey{};
    // The spelling `from` is filed under, as written.
    QString to{};
    bool isManual = false;
    // Audio Unit names found under both spellings, sorted; empty for a manual alias.
    QStringList evidence{};

    bool operator==(const ManufacturerAlias&) const = default;
};

inline size_t qHash(const ManufacturerAlias& alias, size_t seed = 0) {
    return qHashMulti(seed, alias.from, alias.fromKey, alias.to, alias.isManual, alias.evidence);
}

} // namespace orvane
