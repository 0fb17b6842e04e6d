#pragma once
// The manufacturer spellings one matching run joined through its aliases, as groups shown under
// one name each, and the renaming of plug-ins to that name. The library builds them after every
// run and keeps the last; the sidebar looks up the group of a manufacturer.

#include "OrvaneCore/matching/ManufacturerAlias.h"
#include "OrvaneCore/matching/ManufacturerGroup.h"
#include "OrvaneCore/model/AudioPlugin.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace orvane {

struct ManufacturerGroups {
    // By displayName, in the localized standard order.
    QList<ManufacturerGroup> groups{};
    // Manufacturer key of every member of every group -> that group's displayName.
    QHash<QString, QString> displayByKey{};

    ManufacturerGroups() = default;
    // `displayNames`: manufacturer key -> the name the user chose for its group.
    ManufacturerGroups(const QList<ManufacturerAlias>& aliases, const QList<AudioPlugin>& plugins,
                       const QHash<QString, QString>& displayNames);

    bool operator==(const ManufacturerGroups&) const = default;

    // The first group shown under exactly that name.
    std::optional<ManufacturerGroup> group(const QString& name) const;
    // The plug-in under its group's name. Its family key is frozen first when it has a variant
    // (favourites and variant choices are filed by it), and the spelling it came with is kept in
    // sourceManufacturer. Native devices and plug-ins of no group come back unchanged.
    AudioPlugin applyingDisplayName(const AudioPlugin& plugin) const;
    // The same for every plug-in of the list, in place; each manufacturer is looked up once.
    void applyDisplayNames(QList<AudioPlugin>& plugins) const;

    // Display order of members: more plug-ins first, then the localized standard order.
    static bool spellingPrecedes(const QString& a, const QString& b, const QHash<QString, int>& counts);

private:
    // The name of the manufacturer's group, when it is another.
    std::optional<QString> shownName(const QString& manufacturer) const;
    static void rename(AudioPlugin& plugin, const QString& shown);
};

} // namespace orvane
