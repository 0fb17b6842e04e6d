#pragma once
// In-memory plug-in lists for the library benchmarks: products of 200 makers in one to three
// formats, 30 % of the records with a channel-variant suffix, in the library's name order, with
// deterministic picks of hidden plug-ins, favourites and a favourite group.

#include "OrvaneCore/favorites/FavoriteGroup.h"
#include "OrvaneCore/model/AudioPlugin.h"

#include <QList>
#include <QStringList>

namespace orvane::bench {

class SyntheticLibrary {
public:
    struct Result {
        QList<AudioPlugin> plugins; // sorted by name, as the library keeps them
        QStringList hiddenKeys;     // about 3 % of the records
        QStringList hiddenManufacturers;
        QStringList favoriteKeys;    // about 5 % of the records
        QList<FavoriteGroup> groups; // one group of about 2 % of the records, with a sub-group
    };

    // Exactly `count` records; the same count always gives the same result.
    static Result make(int count);
};

} // namespace orvane::bench
