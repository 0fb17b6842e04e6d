#pragma once
// Several spellings of one maker shown as one manufacturer: the name shown, each spelling with
// its number of plug-ins, and the aliases that joined them. Built by ManufacturerGroups; the
// library logs its summary, the sidebar's manufacturer menu offers its members.

#include "OrvaneCore/matching/ManufacturerAlias.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace orvane {

struct ManufacturerGroup {
    // Always one of `members`.
    QString displayName{};
    // One spelling per manufacturer key, in display order; at least two.
    QStringList members{};
    // Plug-ins (native devices not counted) per member.
    QHash<QString, int> counts{};
    // The aliases that formed the group, in the run's order.
    QList<ManufacturerAlias> aliases{};
    // The user chose displayName; otherwise it is the most frequent spelling.
    bool isChosen = false;

    bool operator==(const ManufacturerGroup&) const = default;

    // "« Acme » (Acme : 3, Acme Audio Inc. : 1, nom le plus fréquent)".
    QString summary() const;
};

} // namespace orvane
