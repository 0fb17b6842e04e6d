/*
 * Derives the plug-in lists that callers ask for from the scanned records, and keeps them between
 * reads. List reads pass through reads(), which compares the shared cache with the current
 * records, settings, corrections and driver answers, and drops the layers that no longer fit.
 * Lazily filled layers follow: offered records, their hidden flags, then the visible ones, each
 * built on the one before. Subsets are chosen as row numbers, so their keys can be cut from keys
 * already known. Whether two lists share data serves throughout as the cheap sign that they are
 * the same.
 */
#include "OrvaneCore/library/PluginLibrary.h"

#include "OrvaneCore/library/HiddenItemsStore.h"
#include "OrvaneCore/library/PluginLibraryReadCache.h"
#include "OrvaneCore/library/PluginTypeOverrideStore.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/NativePluginCatalog.h"
#include "OrvaneCore/model/Orvane.h"

#include <algorithm>

namespace orvane {

namespace {

// The records of `rows`; the whole list itself when they are all of it.
QList<AudioPlugin> rowsOf(const QList<AudioPlugin>& records, const std::vector<qsizetype>& rows) {
    // Callers pass distinct rows in ascending order, so an equal count means every record is kept.
    // Returning the list itself preserves the shared data, which callers test to reuse its keys.
    // With three records, rows {0, 2} give a new list of two and {0, 1, 2} give the same list
    // back.
    if (qsizetype(rows.size()) == records.size())
        return records;
    QList<AudioPlugin> kept;
    kept.reserve(qsizetype(rows.size()));
    for (const qsizetype row : rows)
        kept.append(records.at(row));
    return kept;
}

// The records of `plugins` that pass, with their keys when the list's keys are known.
QList<AudioPlugin> passing(const QList<AudioPlugin>& plugins,
                           const std::function<bool(const AudioPlugin&)>& predicate) {
    std::vector<qsizetype> rows;
    for (qsizetype i = 0; i < plugins.size(); ++i) {
        if (predicate(plugins.at(i)))
            rows.push_back(i);
    }
    // An empty result leaves here, so no keys are remembered for it.
    if (rows.empty())
        return {};
    QList<AudioPlugin> kept = rowsOf(plugins, rows);
    // A list that still shares the data of the input needs no entry of its own. Only a real subset
    // gets keys, cut from those of the input by the same rows.
    if (!kept.isSharedWith(plugins)) {
        if (const std::shared_ptr<const PluginListKeys> keys = PluginListKeys::known(plugins))
            PluginListKeys::remember(kept, std::make_shared<const PluginListKeys>(*keys, rows));
    }
    return kept;
}

} // namespace

// Each half is filtered on its own, so a record stays on the side visualScope() gave it, even when
// the predicate removes the family member that had made it visible.
PluginLibrary::VisualScope
PluginLibrary::VisualScope::filtered(const std::function<bool(const AudioPlugin&)>& predicate) const {
    return {passing(visible, predicate), passing(hidden, predicate)};
}

// Brings the cache up to date in three steps: the scanned list, then the settings and corrections,
// then the driver's answers. Each step relies on the one before, since the answers are asked about
// corrected records. The lists derived from them are left for their own readers to fill.
PluginLibrary::ReadCache& PluginLibrary::reads() const {
    if (!readCache_)
        readCache_ = std::make_shared<ReadCache>();
    ReadCache& c = *readCache_;
    // The cache's own copy makes any write to the library's list detach, so comparing data
    // identity is enough. A new list with equal records also empties the whole cache.
    if (!c.scanned.isSharedWith(scannedPlugins_)) {
        c = ReadCache{};
        c.scanned = scannedPlugins_;
    }
    const qsizetype count = c.scanned.size();
    // Keys that are no longer current are fetched again. The new pointer then differs from the
    // cached one, which makes the comparison below rebuild the corrected records.
    const std::shared_ptr<const PluginListKeys> keys =
        c.keys && c.keys->isCurrent() ? c.keys : PluginListKeys::of(c.scanned);
    const std::shared_ptr<DAWDriver> driver = Orvane::driver();
    const std::shared_ptr<NativePluginCatalog> catalog = driver->nativeCatalog();
    const QList<NativeOptionalCategory> categories =
        catalog ? catalog->optionalCategories() : QList<NativeOptionalCategory>();
    const QHash<QString, PluginType>& overrides = typeOverrides_.overrides();
    // The settingsKnown flag makes the first read build this layer even when every setting equals
    // the default held in an empty cache.
    if (!c.settingsKnown || c.keys != keys || c.showNative != showNativePlugins_ ||
        c.choices != optionalCategoryChoices_ || c.categories != categories || c.overrides != overrides) {
        // The layer is built in a fresh object and moved in whole, so offered lists, hidden flags
        // and splits made from the old settings disappear with it.
        ReadCache made;
        made.scanned = c.scanned;
        made.keys = keys;
        made.settingsKnown = true;
        made.showNative = showNativePlugins_;
        made.choices = optionalCategoryChoices_;
        made.categories = categories;
        made.overrides = overrides;
        made.corrected = c.scanned;
        made.changed.assign(std::size_t(count), false);
        made.shown.resize(std::size_t(count));
        for (qsizetype i = 0; i < count; ++i) {
            const AudioPlugin& plugin = c.scanned.at(i);
            made.shown[std::size_t(i)] = isShown(plugin, categories);
            // Once any correction is stored, a record's own override gives way to its correction or none.
            if (overrides.isEmpty())
                continue;
            const auto found = overrides.constFind(keys->componentKeys().at(i));
            const std::optional<PluginType> correction =
                found != overrides.cend() ? std::optional<PluginType>(*found) : std::nullopt;
            if (correction != plugin.typeOverride) {
                // Writing to an element detaches the list from the scanned one, hence only where
                // the correction really differs. A read without any difference copies no record.
                made.corrected[i].typeOverride = correction;
                made.changed[std::size_t(i)] = true;
            }
        }
        c = std::move(made);
        // A correction touches only the type override, so the keys of the scanned records are
        // remembered for the detached copy too.
        if (!c.corrected.isSharedWith(c.scanned))
            PluginListKeys::remember(c.corrected, keys);
    }
    std::vector<bool> insertable(std::size_t(count), false);
    for (qsizetype i = 0; i < count; ++i) {
        const AudioPlugin& plugin = c.corrected.at(i);
        // The order of the tests matters: a native device that is not shown is settled before the
        // driver is asked, while other plug-ins go straight to canInsert().
        insertable[std::size_t(i)] =
            (!plugin.isNativeDAWPlugin || c.shown[std::size_t(i)]) && driver->canInsert(plugin);
    }
    // Unchanged answers keep the derived lists. The native list is not among those dropped,
    // because it is made without the driver's answers.
    if (insertable != c.insertable) {
        c.insertable = std::move(insertable);
        c.offered.reset();
        // offeredPlugins() only appends to these rows, so leftovers would double them at the next
        // build.
        c.offeredRows.clear();
        c.thirdParty.reset();
        c.hidden.reset();
        c.visible.reset();
    }
    return c;
}

// Expects a cache fresh from reads(). It fills the rows and keys together with the list, so both
// may be used only after this call.
const QList<AudioPlugin>& PluginLibrary::offeredPlugins(ReadCache& c) const {
    if (!c.offered) {
        for (qsizetype i = 0; i < c.corrected.size(); ++i) {
            if (c.shown[std::size_t(i)] && c.insertable[std::size_t(i)])
                c.offeredRows.push_back(i);
        }
        // With shown {1, 1, 0, 1} and insertable {1, 0, 1, 1}, the rows are {0, 3} and the list
        // holds two records.
        c.offered = rowsOf(c.corrected, c.offeredRows);
        if (c.offered->isSharedWith(c.corrected)) {
            c.offeredKeys = c.keys;
        } else {
            c.offeredKeys = std::make_shared<const PluginListKeys>(*c.keys, c.offeredRows);
            PluginListKeys::remember(*c.offered, c.offeredKeys);
        }
    }
    return *c.offered;
}

// Compares the hidden items with the copies the flags were made for, and on a difference drops the
// flags, the visible list and the splits. The offered list stays, as hiding does not affect it.
void PluginLibrary::checkHiddenItems(ReadCache& c) const {
    if (c.hiddenKnown && c.hiddenTypes == hiddenItems_.types() &&
        c.hiddenManufacturers == hiddenItems_.manufacturers() && c.hiddenPlugins == hiddenItems_.plugins() &&
        c.hiddenByUAD == hiddenItems_.uadProfilePlugins())
        return;
    c.hiddenKnown = true;
    c.hiddenTypes = hiddenItems_.types();
    c.hiddenManufacturers = hiddenItems_.manufacturers();
    c.hiddenPlugins = hiddenItems_.plugins();
    c.hiddenByUAD = hiddenItems_.uadProfilePlugins();
    c.hidden.reset();
    c.visible.reset();
    c.splits.clear();
}

const std::vector<bool>& PluginLibrary::hiddenFlags(ReadCache& c) const {
    checkHiddenItems(c);
    // Tested after checkHiddenItems(), which may just have reset the flags.
    if (!c.hidden) {
        // This call comes first because it sets the keys dereferenced on the next line.
        const QList<AudioPlugin>& offered = offeredPlugins(c);
        c.hidden = hiddenItems_.hiddenFlags(offered, *c.offeredKeys);
    }
    return *c.hidden;
}

QList<AudioPlugin> PluginLibrary::plugins() const {
    return offeredPlugins(reads());
}

QList<AudioPlugin> PluginLibrary::visiblePlugins() const {
    ReadCache& c = reads();
    // Has to precede the test of the visible list, since it is what discards that list when the
    // hidden items changed.
    const std::vector<bool>& hidden = hiddenFlags(c);
    if (!c.visible) {
        // Two numberings run side by side: positions in the offered list, and records of the
        // scanned list for cutting keys. With offered rows {0, 3, 5} and only the middle one
        // hidden, kept is {0, 2} and rows is {0, 5}.
        std::vector<qsizetype> kept;
        std::vector<qsizetype> rows;
        for (std::size_t j = 0; j < hidden.size(); ++j) {
            if (!hidden[j]) {
                kept.push_back(qsizetype(j));
                rows.push_back(c.offeredRows[j]);
            }
        }
        const QList<AudioPlugin>& offered = offeredPlugins(c);
        c.visible = rowsOf(offered, kept);
        if (c.visible->isSharedWith(offered)) {
            c.visibleKeys = c.offeredKeys;
        } else {
            c.visibleKeys = std::make_shared<const PluginListKeys>(*c.keys, rows);
            PluginListKeys::remember(*c.visible, c.visibleKeys);
        }
    }
    return *c.visible;
}

QList<AudioPlugin> PluginLibrary::listedPlugins() const {
    return showHidden_ ? plugins() : visiblePlugins();
}

// Listing comes first: it creates the cache if needed and sets the keys of whichever list was
// chosen, so both parts of the pair match.
std::pair<QList<AudioPlugin>, std::shared_ptr<const PluginListKeys>> PluginLibrary::listedWithKeys() const {
    QList<AudioPlugin> listed = listedPlugins();
    const ReadCache& c = *readCache_;
    return {std::move(listed), showHidden_ ? c.offeredKeys : c.visibleKeys};
}

QList<AudioPlugin> PluginLibrary::thirdPartyPlugins() const {
    ReadCache& c = reads();
    if (!c.thirdParty) {
        std::vector<qsizetype> rows;
        for (qsizetype i = 0; i < c.corrected.size(); ++i) {
            // Neither the hidden items nor the shown flags count here, only the origin of the
            // plug-in and the driver's answer.
            if (!c.corrected.at(i).isNativeDAWPlugin && c.insertable[std::size_t(i)])
                rows.push_back(i);
        }
        c.thirdParty = rowsOf(c.corrected, rows);
        if (!c.thirdParty->isSharedWith(c.corrected))
            PluginListKeys::remember(*c.thirdParty, std::make_shared<const PluginListKeys>(*c.keys, rows));
    }
    return *c.thirdParty;
}

QList<AudioPlugin> PluginLibrary::shownNativePlugins() const {
    ReadCache& c = reads();
    if (!c.shownNatives) {
        std::vector<qsizetype> rows;
        for (qsizetype i = 0; i < c.corrected.size(); ++i) {
            // When there are no optional categories, every native device is listed, whatever its
            // shown flag says. The driver's answer is not consulted either.
            if (c.corrected.at(i).isNativeDAWPlugin && (c.categories.isEmpty() || c.shown[std::size_t(i)]))
                rows.push_back(i);
        }
        c.shownNatives = rowsOf(c.corrected, rows);
    }
    return *c.shownNatives;
}

// Splits a list by whole families: one member that is not hidden puts the entire family in the
// visible half. With families {0, 0, 1} and hidden flags {true, false, true}, rows 0 and 1 are
// visible and row 2 is hidden.
PluginLibrary::VisualScope PluginLibrary::visualScope(const QList<AudioPlugin>& plugins) const {
    if (hiddenItems_.isEmpty())
        return {plugins, {}};
    ReadCache& c = reads();
    checkHiddenItems(c);
    const auto found = std::find_if(c.splits.begin(), c.splits.end(), [&](const ReadCache::Split& split) {
        return split.of.isSharedWith(plugins) && split.keys->isCurrent();
    });
    if (found != c.splits.end()) {
        // A hit moves to the end, so the front stays the least recently used: a hit on A turns {A,
        // B, C} into {B, C, A}.
        std::rotate(found, found + 1, c.splits.end());
        return c.splits.back().scope;
    }
    std::shared_ptr<const PluginListKeys> keys = PluginListKeys::of(plugins);
    const std::vector<bool> hidden = hiddenItems_.hiddenFlags(plugins, *keys);
    // Indexed by family number rather than by row. The first loop must finish before rows are
    // sorted, because a later row can still make its family visible.
    std::vector<bool> shownFamilies(std::size_t(keys->familyNumbers()), false);
    for (std::size_t i = 0; i < hidden.size(); ++i) {
        if (!hidden[i])
            shownFamilies[std::size_t(keys->families()[i])] = true;
    }
    std::vector<qsizetype> visibleRows;
    std::vector<qsizetype> hiddenRows;
    for (std::size_t i = 0; i < hidden.size(); ++i)
        (shownFamilies[std::size_t(keys->families()[i])] ? visibleRows : hiddenRows).push_back(qsizetype(i));
    // Each half comes with its keys, so the capture and the menus that take it compute none.
    const auto half = [&](const std::vector<qsizetype>& rows) {
        QList<AudioPlugin> kept = rows.empty() ? QList<AudioPlugin>() : rowsOf(plugins, rows);
        if (!kept.isEmpty() && !kept.isSharedWith(plugins))
            PluginListKeys::remember(kept, std::make_shared<const PluginListKeys>(*keys, rows));
        return kept;
    };
    VisualScope scope{half(visibleRows), half(hiddenRows)};
    // The library's own lists and a caller's one or two.
    constexpr std::size_t keptSplits = 6;
    // A seventh list pushes out the front entry, the one unused for longest.
    if (c.splits.size() >= keptSplits)
        c.splits.erase(c.splits.begin());
    c.splits.push_back({plugins, std::move(keys), scope});
    return scope;
}

// Works on its own copy, by the same rule as reads(): with no stored correction at all, records
// keep their own override; otherwise each gets its stored correction or none.
QList<AudioPlugin> PluginLibrary::applyingTypeOverrides(QList<AudioPlugin> plugins) const {
    const QHash<QString, PluginType>& overrides = typeOverrides_.overrides();
    if (overrides.isEmpty())
        return plugins;
    for (AudioPlugin& plugin : plugins) {
        const auto found = overrides.constFind(plugin.componentKey());
        plugin.typeOverride = found != overrides.cend() ? std::optional<PluginType>(*found) : std::nullopt;
    }
    return plugins;
}

QList<AudioPlugin> PluginLibrary::supportedByDriver(const QList<AudioPlugin>& plugins) const {
    const std::shared_ptr<DAWDriver> driver = Orvane::driver();
    std::vector<qsizetype> rows;
    rows.reserve(std::size_t(plugins.size()));
    for (qsizetype i = 0; i < plugins.size(); ++i) {
        if (driver->canInsert(plugins.at(i)))
            rows.push_back(i);
    }
    return rowsOf(plugins, rows);
}

// Searches all corrected records, including ones that are hidden or not offered. Keys and records
// share their numbering, and when a key occurs twice the first record is returned.
std::optional<AudioPlugin> PluginLibrary::plugin(const QString& componentKey) const {
    const ReadCache& c = reads();
    const qsizetype found = c.keys->componentKeys().indexOf(componentKey);
    if (found < 0)
        return std::nullopt;
    return c.corrected.at(found);
}

} // namespace orvane
