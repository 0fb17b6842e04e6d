#pragma once
// What the library's list reads share between reads, for its own source files only: each layer
// keeps what it was made from and is made again at the first read after any of that changed.

#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/library/PluginListKeys.h"
#include "OrvaneCore/model/NativeOptionalCategory.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <memory>
#include <optional>
#include <vector>

namespace orvane {

struct PluginLibrary::ReadCache {
    // Shares the data of scannedPlugins(), which therefore cannot change in place.
    QList<AudioPlugin> scanned;
    std::shared_ptr<const PluginListKeys> keys; // of `scanned`

    // The native-device settings, the catalogue's optional categories and the corrections.
    bool settingsKnown = false;
    bool showNative = false;
    QMap<QString, bool> choices;
    QList<NativeOptionalCategory> categories;
    QHash<QString, PluginType> overrides;
    // By record of `scanned`: the record with its correction (sharing `scanned` when no
    // correction changes one), whether the correction changed it, and whether the settings show it.
    QList<AudioPlugin> corrected;
    std::vector<bool> changed;
    std::vector<bool> shown;

    // By record: the driver accepts the corrected record; false for a native device not shown.
    // The driver says nothing when its answers change, so they are asked again at every read.
    std::vector<bool> insertable;
    std::optional<QList<AudioPlugin>> offered; // plugins()
    std::vector<qsizetype> offeredRows;        // the record of `scanned` of each
    std::shared_ptr<const PluginListKeys> offeredKeys;
    std::optional<QList<AudioPlugin>> thirdParty;
    std::optional<QList<AudioPlugin>> shownNatives;

    // By record of `scanned`: the text `extraSource` holds under its component key, for the
    // quick search, whose texts change far less often than its query.
    QHash<QString, QString> extraSource;
    std::shared_ptr<const PluginListKeys> extraKeys;
    std::vector<const QString*> extraTexts; // into `extraSource`, which nobody can change in place

    // The hidden items the flags were made for.
    bool hiddenKnown = false;
    QSet<PluginType> hiddenTypes;
    QSet<QString> hiddenManufacturers;
    QHash<QString, QString> hiddenPlugins;
    QHash<QString, QString> hiddenByUAD;
    std::optional<std::vector<bool>> hidden; // by record of `offered`
    std::optional<QList<AudioPlugin>> visible;
    std::shared_ptr<const PluginListKeys> visibleKeys;

    // visualScope() of the last lists asked, for these hidden items; the most recent last.
    struct Split {
        QList<AudioPlugin> of; // shares the data of the list split
        std::shared_ptr<const PluginListKeys> keys;
        VisualScope scope;
    };
    std::vector<Split> splits;
};

} // namespace orvane
